// Kestrelmark's command line: reads it and wires the program state, the
// console and the terminal back end together. The platform's entry point
// (main_posix.cpp, main_windows.cpp) hands it over.
#include "main.h"

#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "shell/batch_report.h"
#include "runtime/screen/console.h"
#include "runtime/signals/end_signals.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/files/files.h"
#include "runtime/terminal/native_terminal.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "shell/document_output.h"
#include "shell/options.h"
#include "shell/program.h"
#include "shell/session.h"
#include "shell/slot_listing.h"
#include "shell/work_folder.h"

namespace {

int runInteractive(km::FileSystem& files, const km::Options& options) {
  if (!km::standardStreamsAreTerminals()) {
    std::cerr << "kestrelmark: the interactive program needs a terminal"
                 " (--report and --list work without one)\n";
    return 2;
  }
  std::set_terminate([] {
    km::restoreTerminalIfActive();
    std::abort();
  });
  km::SessionEnd end;
  try {
    std::unique_ptr<km::InteractiveTerminal> terminal = km::openInteractiveTerminal();
    km::Console console(*terminal);
    km::Program program(console, files, options.folder, options.edition);
    end = km::runSession(program);
    terminal->finish(console.screen());
  } catch (const km::UnusableTerminal& error) {
    std::cerr << "kestrelmark: " << error.what() << "\n";
    return 2;
  } catch (const std::runtime_error& error) {
    std::cerr << "kestrelmark: " << error.what() << "\n";
    return 1;
  }
  if (!end.message.empty()) std::cerr << "kestrelmark: " << end.message << "\n";
  if (end.signal) km::reraiseSignal(end.signal);
  return end.status;
}

}  // namespace

int km::runCommandLine(const std::vector<std::string>& arguments) {
  km::ParsedOptions parsed = km::parseOptions(arguments);
  if (!parsed.error.empty()) {
    std::cerr << "kestrelmark: " << parsed.error << "\n" << km::usageText();
    return 2;
  }
  const km::Options& options = parsed.options;
  switch (options.command) {
    case km::Options::Command::help:
      return km::checkedStandardOutput(std::cout << km::helpText(), std::cerr, 0);
    case km::Options::Command::version:
      return km::checkedStandardOutput(std::cout << "kestrelmark " << KESTREL_VERSION << "\n", std::cerr, 0);
    default:
      break;
  }
  std::unique_ptr<km::FileSystem> files = km::makeNativeFileSystem();
  if (std::string problem = km::workFolderProblem(*files, options.folder); !problem.empty()) {
    std::cerr << "kestrelmark: " << km::shownText(km::utf8OfPath(options.folder)) << ": " << problem << "\n";
    return 2;
  }
  // A batch command ended by Ctrl+C, a kill or a closed console leaves none
  // of its temporary files behind.
  if (options.command != km::Options::Command::interactive) km::removeTemporaryPathsOnEndRequests();
  switch (options.command) {
    case km::Options::Command::report:
      return km::writeDocument(*files, options.output, std::cout, std::cerr, [&](std::ostream& out) {
        return km::runBatchReport(*files, options, out, std::cerr);
      });
    case km::Options::Command::list:
      return km::writeDocument(*files, options.output, std::cout, std::cerr, [&](std::ostream& out) {
        return km::runSlotListing(*files, options, km::outputIsUtf8(), out, std::cerr);
      });
    default:
      return runInteractive(*files, options);
  }
}
