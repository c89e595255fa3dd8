// Kestrelmark's command line: reads it and wires the program state, the
// console and the terminal back end together. The platform's entry point
// (main_posix.cpp, main_windows.cpp) hands it over, with the standard
// streams: text goes to streams.out() and streams.err(), never to std::cout
// and std::cerr, whose <iostream> would set up the C++ locale at every start.
#include "main.h"

#include <exception>
#include <new>
#include <memory>
#include <stdexcept>

#include "outputs/formats/command_formats.h"
#include "shell/batch_report.h"
#include "runtime/console/console.h"
#include "runtime/signals/end_requests.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/files/files.h"
#include "runtime/files/folder_watch.h"
#include "runtime/terminal/native_terminal.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "shell/compare_command.h"
#include "shell/document_output.h"
#include "shell/history_command.h"
#include "shell/journal_recording.h"
#include "shell/journal_verify.h"
#include "shell/options.h"
#include "shell/program.h"
#include "shell/restore_command.h"
#include "shell/session.h"
#include "shell/slot_listing.h"
#include "shell/work_folder.h"

namespace {

int runInteractive(km::FileSystem& files, const km::Options& options, const km::PlatformWords& words,
                   km::StandardStreams& streams) {
  if (!km::standardStreamsAreTerminals()) {
    streams.err() << "kestrelmark: the interactive program needs a " << words.terminal
                  << " (--report and --list work without one)\n";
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
    streams.err() << "kestrelmark: " << error.what() << "\n";
    return 2;
  } catch (const std::runtime_error& error) {
    streams.err() << "kestrelmark: " << km::shownText(error.what()) << "\n";
    return 1;
  }
  if (!end.message.empty()) streams.err() << "kestrelmark: " << end.message << "\n";
  if (!end.note.empty()) streams.err() << "kestrelmark: " << end.note << "\n";
  if (end.signal) km::reraiseSignal(end.signal);
  return end.status;
}

// --record and --watch, with the end requests held back until the snapshot
// in hand is whole.
int runJournalRecording(km::FileSystem& files, const km::Options& options, km::StandardStreams& streams) {
  km::RecordingPlace place{files, options.folder, options.edition, km::journalFolder(options),
                           [] { return km::WallClock::now(); }};
  if (options.command == km::Options::Command::watch) {
    int status = 1;
    int request = 0;  // the end request that cut the first pass short
    try {
      std::unique_ptr<km::FolderWatch> watch = km::watchFolder(options.folder);
      km::WatchEnd end = km::runWatch(place, *watch, streams.out(), streams.err());
      status = end.status;
      if (end.cutShort) request = watch->pending();
    } catch (const std::runtime_error& error) {  // the folder cannot be watched, or waited on
      streams.err() << "kestrelmark: " << km::shownText(error.what()) << "\n";
    }
    status = km::checkedStandardOutput(streams.out(), streams.err(), status);
    if (request) km::reraiseSignal(request);
    return status;
  }
  std::unique_ptr<km::EndRequests> ends = km::holdEndRequests();
  int status = km::checkedStandardOutput(streams.out(), streams.err(),
                                         km::runRecord(place, *ends, streams.out(), streams.err()));
  if (int request = ends->pending()) {
    ends.reset();
    km::reraiseSignal(request);
  }
  return status;
}

// What a command does, for the line that says it ran out of memory.
const char* activityOf(km::Options::Command command) {
  using Command = km::Options::Command;
  switch (command) {
    case Command::interactive:
      return "running the program";
    case Command::report:
      return "writing the reports";
    case Command::list:
      return "listing the slots";
    case Command::compare:
      return "comparing the saved games";
    case Command::record:
      return "recording the slots";
    case Command::watch:
      return "watching the folder";
    case Command::history:
      return "telling the history";
    case Command::verify:
      return "verifying the journal";
    case Command::restore:
      return "restoring the snapshot";
    case Command::help:
    case Command::version:
      break;
  }
  return "writing the help";
}

int runCommand(const km::Options& options, const std::vector<km::FormatChoice>& formats,
               const km::PlatformWords& words, km::StandardStreams& streams) {
  if (options.command == km::Options::Command::help)
    return km::checkedStandardOutput(streams.out() << km::helpText(words, formats), streams.err(), 0);
  if (options.command == km::Options::Command::version)
    return km::checkedStandardOutput(streams.out() << "kestrelmark " << KESTREL_VERSION << "\n",
                                     streams.err(), 0);
  std::unique_ptr<km::FileSystem> files = km::makeNativeFileSystem();
  if (km::WorkFolderProblem problem = km::workFolderProblem(*files, options.folder); !problem.words.empty()) {
    streams.err() << "kestrelmark: " << km::shownText(km::utf8OfPath(options.folder)) << ": " << problem.words
                  << "\n";
    return problem.status();
  }
  // A batch command ended by Ctrl+C, a kill or a closed console leaves none
  // of its temporary files behind.
  if (options.command != km::Options::Command::interactive) km::removeTemporaryPathsOnEndRequests();
  // A restore stopped part way (killed, a power cut) is finished or undone
  // before a command reads the journal or a slot it may have left mixed;
  // --restore, --record and --watch do it themselves, each time they hold
  // the journal's lock.
  if (options.command == km::Options::Command::history || options.command == km::Options::Command::verify ||
      options.command == km::Options::Command::compare)
    km::settleStoppedRestore(*files, options, streams.err());
  // A case for every command and no default: a command left out here does
  // not build (this file is compiled with -Werror=switch).
  switch (options.command) {
    case km::Options::Command::interactive:
      return runInteractive(*files, options, words, streams);
    case km::Options::Command::report:
      return km::writeDocument(*files, options.output, streams.out(), streams.err(), [&](std::ostream& out) {
        km::BatchReportEnd end = km::reportSlots(*files, options, out, streams.err());
        return km::DocumentEnd(end.status, end.slotsReported == 0);
      });
    case km::Options::Command::compare:
      return km::writeDocument(*files, options.output, streams.out(), streams.err(), [&](std::ostream& out) {
        return km::runCompare(*files, options, km::outputIsUtf8(), out, streams.err());
      });
    case km::Options::Command::list:
      return km::writeDocument(*files, options.output, streams.out(), streams.err(), [&](std::ostream& out) {
        return km::runSlotListing(*files, options, km::outputIsUtf8(), out, streams.err());
      });
    case km::Options::Command::record:
    case km::Options::Command::watch:
      return runJournalRecording(*files, options, streams);
    case km::Options::Command::restore:
      return km::checkedStandardOutput(
          streams.out(), streams.err(),
          km::runRestore(*files, options, km::WallClock::now(), streams.out(), streams.err()));
    case km::Options::Command::verify:
      return km::checkedStandardOutput(
          streams.out(), streams.err(),
          km::runVerify(*files, km::journalFolder(options), streams.out(), streams.err()));
    case km::Options::Command::history:
      return km::writeDocument(*files, options.output, streams.out(), streams.err(), [&](std::ostream& out) {
        return km::runHistory(*files, options, km::outputIsUtf8(), out, streams.err());
      });
    case km::Options::Command::help:
    case km::Options::Command::version:
      break;  // answered above, before the folder is looked at
  }
  throw std::logic_error("a command without its run");
}

}  // namespace

int km::runCommandLine(const std::vector<std::string>& arguments, const km::PlatformWords& words,
                       km::StandardStreams& streams) {
  const std::vector<km::FormatChoice> formats = km::formatChoices();
  km::ParsedOptions parsed = km::parseOptions(arguments, formats);
  if (!parsed.error.empty()) {
    streams.err() << "kestrelmark: " << parsed.error << "\n" << km::usageText(formats);
    return 2;
  }
  // Memory that runs out ends the command with a line, as any failure
  // does; what it held is freed on the way (a document being written is
  // not put in place), and the terminal is the user's again.
  try {
    return runCommand(parsed.options, formats, words, streams);
  } catch (const std::bad_alloc&) {
    km::restoreTerminalIfActive();
    streams.err() << "kestrelmark: out of memory while " << activityOf(parsed.options.command) << "\n";
    return 1;
  }
}
