/* The floor for start-up: a bare ncursesw program in C, so that it pays no
 * C++ runtime either. It does the least any program with kestrelmark's
 * start-up must do: it lists a folder, reads the first 200 bytes of each
 * comment file (*.CMT) in it (open, read, close), draws one 80x25 screen of
 * colour text, waits for one key and ends. bare_curses.cpp is the same in
 * C++.
 *   bare_curses_c DIR
 * bench/run.sh times both beside kestrelmark, in the same terminal and run. */
#include <curses.h>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* Reads what the catalogue reads of each comment file: the first 200 bytes. */
static int read_comments(const char* dir) {
  DIR* listing = opendir(dir);
  if (!listing) return 0;
  int files = 0;
  struct dirent* entry;
  while ((entry = readdir(listing)) != NULL) {
    size_t length = strlen(entry->d_name);
    if (entry->d_type != DT_REG || length < 4 || strcmp(entry->d_name + length - 4, ".CMT") != 0) continue;
    char path[4096];
    if (snprintf(path, sizeof path, "%s/%s", dir, entry->d_name) >= (int)sizeof path) continue;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char record[200];
    if (read(fd, record, sizeof record) >= 0) ++files;
    close(fd);
  }
  closedir(listing);
  return files;
}

static void draw_screen(int files) {
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_YELLOW, COLOR_BLACK);
  for (int row = 0; row < 25; ++row) {
    attrset(COLOR_PAIR(row % 2 + 1));
    char text[81];
    int used = snprintf(text, sizeof text, "row %d, %d files read", row + 1, files);
    memset(text + used, ' ', 80 - (size_t)used);
    text[80] = '\0';
    mvaddnstr(row, 0, text, row == 24 ? 79 : 80);
  }
  refresh();
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  setlocale(LC_ALL, "");
  int files = read_comments(argv[1]);
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  draw_screen(files);
  getch();
  endwin();
  return 0;
}
