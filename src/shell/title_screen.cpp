// The title screen (also the help screen), the any-key pause and the farewell.
#include "shell/title_screen.h"

#include "runtime/errors/runtime_error.h"
#include "runtime/text/values.h"

namespace km {

namespace {

struct TitleLine {
  int foreground;
  const char* text;
};

// Lines 3..14: the picture and the grass beneath it. Trailing blanks matter:
// every line ends at column 49 once its TABs are expanded.
constexpr TitleLine pictureLines[] = {
    {14, "\t\t\t           _______       "},  {14, "\t\t\t          |_|  o|_|      "},
    {14, "\t\t\t          |\\_____/|      "}, {14, "\t\t          \t  |.-----.|      "},
    {14, "\t\t\t  =========|   Q ||      "},  {14, "\t\t\t          |`-----'|      "},
    {14, "\t\t\t          | O   O |      "},  {14, "\t        \t          |_______|      "},
    {2, "\t\t\t            W            "},   {2, "\t\t\t                W        "},
    {2, "\t\t\t            W            "},   {2, "\t\t        \t        W        "},
};

void writeLine(Console& console, int foreground, const std::string& text) {
  console.setTextColour(foreground, 0);
  console.writeText(text);
  console.writeLineEnd();
}

}  // namespace

void showTitleScreen(Console& console, const Edition& edition) {
  console.setTextColour(7, 0);
  console.clearScreen();
  writeLine(console, 12, "\t\t \t     ASCII Panther roars...  ");
  writeLine(console, 12, "\t\t    for every crew that ever buttoned up and rolled out");
  for (const TitleLine& line : pictureLines) writeLine(console, line.foreground, line.text);
  writeLine(console, 10, "           Kestrelmark for Steel Panthers (TM)");
  writeLine(console, 10, blanks(28) + edition.editionLabel + " version " + edition.versionText);
  console.writeText(blanks(27));
}

void waitAnyKey(Console& console, std::string& lastKey) {
  console.setTextColour(15, 0);
  console.writeText("press ANY key to continue");
  lastKey = console.readKeyWaiting();
  lastKey = " ";
}

void quitProgram(Console& console) {
  console.setCursor(25, 1);
  console.setTextColour(15, 0);
  console.writeText(blanks(20) + "........ thank you for using ........." + blanks(20));
  console.writeLineEnd();
  console.setTextColour(7, 0);
  throw ProgramEnd{0, 0};
}

}  // namespace km
