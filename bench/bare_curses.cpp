// The yardstick for start-up: a bare ncursesw program that does the least
// any program with kestrelmark's start-up must do. It lists a folder, reads
// the first 200 bytes of each comment file (*.CMT) in it (open, read,
// close), draws one 80x25 screen of colour text, waits for one key and ends.
//   bare_curses DIR
// bench/run.sh times it beside kestrelmark, in the same terminal and run.
#include <curses.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace {

// Reads what the catalogue reads of each comment file: the first 200 bytes.
int readComments(const char* dir) {
  DIR* listing = ::opendir(dir);
  if (!listing) return 0;
  int files = 0;
  while (dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (entry->d_type != DT_REG || !name.ends_with(".CMT")) continue;
    std::string path = std::string(dir) + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char record[200];
    if (::read(fd, record, sizeof record) >= 0) ++files;
    ::close(fd);
  }
  ::closedir(listing);
  return files;
}

void drawScreen(int files) {
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_YELLOW, COLOR_BLACK);
  for (int row = 0; row < 25; ++row) {
    attrset(COLOR_PAIR(row % 2 + 1));
    std::string text = "row " + std::to_string(row + 1) + ", " + std::to_string(files) + " files read";
    text.resize(80, ' ');
    mvaddnstr(row, 0, text.c_str(), row == 24 ? 79 : 80);
  }
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::setlocale(LC_ALL, "");
  int files = readComments(argv[1]);
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  drawScreen(files);
  getch();
  endwin();
  return 0;
}
