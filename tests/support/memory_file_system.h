// The in-memory twin of the file system, for every unit test, the fuzz
// targets and the seeded simulations: folders of files kept as byte
// strings, answering each call as the real file systems answer it; any call
// made to fail with the errors the real systems give; a power cut at any
// call, after which the disk comes back as a crash may leave it; and a
// record of every call.
//
// Deterministic: nothing here reads the time or a random device. Its clock
// moves only when the test moves it, the numbers it gives for temporary
// names come from its seed, and every choice a power cut leaves open is
// made by the generator the test hands to restart(), so a run is replayed
// exactly from its seeds.
//
// What a power cut leaves, as the real systems are known to leave it (where
// a rule is uncertain the twin allows either outcome: a simulation that
// allows more than the real disk proves at least as much):
// - File data. Bytes written to a file are durable once the file is
//   flushed (OutputFile::flush, writeFlushed). A file changed since its last
//   flush comes back, independently of every other file, in one of these
//   states: all its new bytes; as it was at its last flush (a file never
//   flushed: empty); cut short anywhere in what changed; at its new size
//   with zeros where the new bytes were; or torn, each 4 KiB block of what
//   changed new or zeros. Emptying a file (or opening it to replace) is a
//   change from its first byte.
// - A failed flush. The pages may have been dropped and the error cleared:
//   from a failed flush on, the file's bytes count as changed, whatever a
//   later flush says, until the file is emptied and written again.
// - Names. Making a file or a folder, renaming and removing change names in
//   folders. Such a change is durable once the folder it changes is
//   flushed (flushFolder); a rename across folders changes both, each made
//   durable by its own folder's flush. At a power cut each change not yet
//   durable is kept or undone on its own, in any combination: renames are
//   not ordered with respect to each other without a flush between them.
//   A rename is kept or undone whole in each folder: a name leads to the
//   old file or the new one, never to a mix, and a rename that replaced a
//   file and is undone leaves the replaced file there.
// - On Windows (Durability::windows) a folder cannot be flushed
//   (flushFolder makes nothing durable); the program's renames are written
//   through, and NTFS writes its log in order, so a rename makes every
//   change of names before it durable, and itself.
// - Open files and locks do not survive a power cut: writes through a file
//   opened before it go nowhere, and every lock is free again.
// - On Windows a file open for writing (until its OutputFile is closed or
//   goes) is not read by a read that refuses writers: it is found in use.
// A kill (SIGKILL) at a call is the same stop without the loss: every
// change stays as the call before left it, durable or not (revive()).
// Files placed by the test's own helpers (write, addFolder, remove) are
// durable at once, as if they had been there for a long time; the program
// under test (or a test playing the game) goes through the FileSystem calls.
//
// Failures: inject() makes calls fail with one of Fault's errors, each
// with the program's error number and the words the real system gives, at
// the call chosen by its operation, the name of the file or folder it acts
// on, how many such calls go through first, and how many then fail. A
// failed write on a file writes nothing; a full disk (limitSpace) writes
// what fits and then fails with noSpace. A listing fails whole: it never
// returns the entries read before the failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/files/file_system.h"

namespace km::test {

// What a call can be made to fail with: the error of one system or the
// other, with its words and the program's error number for it.
enum class Fault {
  io,                // EIO: "Input/output error" (57)
  noSpace,           // ENOSPC: "No space left on device" (61)
  quotaExceeded,     // EDQUOT: "Disk quota exceeded" (61)
  accessDenied,      // EACCES: "Permission denied" (75)
  readOnly,          // EROFS: "Read-only file system" (70)
  notFound,          // ENOENT: "No such file or directory" (53)
  tooManyFiles,      // EMFILE: "Too many open files" (67)
  fileTooLarge,      // EFBIG: "File too large" (61)
  sharingViolation,  // Windows: another program holds the file open without sharing it (70)
  lockViolation,     // Windows: another program has locked a part of the file (70)
  dataError,         // Windows: "Data error (cyclic redundancy check)" (72)
  // What the twin answers of itself, as POSIX does, and a test may aim too:
  isADirectory,   // EISDIR: "Is a directory" (75)
  notADirectory,  // ENOTDIR: "Not a directory" (76)
  exists,         // EEXIST: "File exists" (51)
  noDevice,       // ENXIO: "No such device or address" (71)
};

// Thrown by the call a power cut stops. No RuntimeError: nothing in the
// program catches it, so it ends the run where it stands.
struct PowerCut {};

class MemoryFileSystem : public FileSystem {
 public:
  // The calls, as the record names them and as faults are aimed at them.
  enum class Operation {
    any,          // matches every call (for inject)
    list,         // list, listingFailure
    stat,         //
    read,         // readFileStart, readUpTo
    create,       // openFile, openStream (and the checks before a rename, which are not recorded)
    write,        // OutputFile::write
    empty,        // OutputFile::empty
    flush,        // OutputFile::flush
    close,        // OutputFile::close
    makeFolder,   // createFolder
    rename,       // renameNoReplace, renameReplacing (named by the new name)
    flushFolder,  //
    remove,       // deleteFile, deleteFolder (a failed one returns false)
    lock,         // lockFile
    access,       // OutputFile::setAccess
  };

  struct Access {
    Operation operation;
    std::string name;  // the file's (or folder's) name, as the program asked for it
    std::string path;  // the whole path, in its generic form
  };

  // Which calls fail, and how: the calls of operation on the file or
  // folder named name (any name when empty), after `skip` of them went
  // through, `times` of them (every one from then on when negative).
  struct FaultRule {
    Operation operation = Operation::any;
    std::string name;
    Fault fault = Fault::io;
    int skip = 0;
    int times = 1;
  };

  // How a power cut treats folders, and what a read that refuses writers
  // sees: as the POSIX systems do (a folder is flushed to make its names
  // durable; any file is read) or as Windows does (renames written
  // through, folders never flushed; a file open for writing is in use).
  enum class Durability { posix, windows };

  explicit MemoryFileSystem(std::uint64_t seed = 0, Durability durability = Durability::posix);
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // ---- The test's own helpers: not recorded, never failed, durable at once.

  // Makes the folder (and those it lies in). Writing a file makes its folder too.
  void addFolder(const std::filesystem::path& dir);
  // Puts a file of these bytes at path, replacing what was there (a folder
  // there goes, with what it holds).
  void write(const std::filesystem::path& path, std::string bytes);
  // An entry of that kind at path (a named pipe, a device, a socket, a
  // dangling link or a link loop): no regular file, and nothing to read.
  void addSpecial(const std::filesystem::path& path, FileKind kind);
  // The bytes of the regular file at path, or nothing.
  std::optional<std::string> read(const std::filesystem::path& path) const;
  // Whether anything, file or folder, is at path, and what.
  bool has(const std::filesystem::path& path) const;
  FileKind kindAt(const std::filesystem::path& path) const;
  // Removes the file, or the folder with all it holds, at path.
  void remove(const std::filesystem::path& path);
  // Every entry of dir by name: a file's bytes, or nothing for a folder or
  // another entry that is no regular file.
  std::map<std::string, std::optional<std::string>> entries(const std::filesystem::path& dir) const;
  // Sets the time of the last change of what is at path (a file or a folder).
  void setModified(const std::filesystem::path& path, long long ns);
  // The permission bits, owner, group and attributes of what is at path, as
  // stat gives them (files are made 0644, owned by 0:0, attributes 0).
  void setAccess(const std::filesystem::path& path, const FileAccess& access);

  // ---- Failures.

  void inject(FaultRule rule);
  // The next `operation` on the file (or folder) named name fails with fault.
  void failNext(Operation operation, const std::string& name, Fault fault) {
    inject({operation, name, fault, 0, 1});
  }
  void clearFaults() { faults_.clear(); }
  // At most this many bytes of file data may be held (nothing: no limit);
  // a write beyond writes what fits and then fails with noSpace.
  void limitSpace(std::optional<long long> bytes) { spaceLimit_ = bytes; }
  // The bytes of file data held now, as limitSpace counts them.
  long long usedBytes() const;

  // ---- Power cuts.

  // How a power cut stops the program: the call it comes at throws
  // PowerCut, which ends the run where it stands (but ends the process
  // where nothing may be thrown: in a destructor, a noexcept function); or
  // that call does nothing, as every later one, and the program runs on
  // against a disk that does and answers nothing, the test taking nothing
  // it did after the cut (whenCut tells the test when it came).
  enum class CutStops { byThrowing, silently };
  // After `calls` more recorded calls, the next one is not made: the power
  // is cut there, that call stops the program as `how` says, and every
  // later call does nothing (answering as if nothing were there) until
  // restart.
  void cutPowerAfter(long calls, CutStops how = CutStops::byThrowing) {
    cutAfter_ = calls;
    cutStops_ = how;
  }
  // Runs at the moment a planned cut comes.
  void whenCut(std::function<void()> action) { whenCut_ = std::move(action); }
  // Cuts the power now, between calls.
  void cutPower() { down_ = true; }
  bool isDown() const { return down_; }
  // No cut planned any more (one cutPowerAfter planned that did not come).
  void cancelPowerCut() { cutAfter_.reset(); }
  // The call the last planned cut stopped; nothing before one came.
  const std::optional<Access>& cutCall() const { return cutCall_; }
  // The disk as it comes back after a power cut (cutting it first when it
  // is still up): every choice the rules above leave open made by random.
  void restart(std::mt19937_64& random);
  // The system writes back what it holds, as it does every half minute or
  // so: every change of names, and the bytes of every file whose flushes
  // never failed, durable now. Open files stay open.
  void writeBack();
  // The disk as a run killed where the power was cut (cutPowerAfter) leaves
  // it: every change kept, durable or not; the run's open files and locks gone.
  void revive();

  // ---- The record, the clock, and what a folder watch needs.

  // Every call from the program, oldest first (not those of the helpers
  // above, nor any while the power is cut).
  const std::vector<Access>& accesses() const { return accesses_; }
  void clearAccesses() { accesses_.clear(); }
  // The disk's clock, which stamps every change and answers nowNs.
  long long clockNs() const { return clock_; }
  void advanceClock(std::chrono::nanoseconds by) { clock_ += by.count(); }
  // Runs before each read of a file's bytes (readUpTo), after its first
  // look-up: a test that plays the game can change the file while it is read.
  void whileReading(std::function<void(const std::filesystem::path&)> action) {
    whileReading_ = std::move(action);
  }
  // Runs before each recorded call is made, with its record: a test that
  // plays the game can write a file just before the program renames over it.
  void beforeEachCall(std::function<void(const Access&)> action) { beforeEachCall_ = std::move(action); }
  // The names of the entries of dir that were made, written, renamed or
  // removed since the last call (the first call starts the watch), in the
  // order they changed: what a folder watch of dir would be told.
  std::vector<std::string> takeChanges(const std::filesystem::path& dir);
  // Listings in an order drawn from the seed instead of by name.
  void listInRandomOrder(bool random) { shuffleListings_ = random; }

  // ---- The file system's calls.

  FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) override;
  WholeFile readUpTo(const std::filesystem::path& path, long long maxBytes, Writers writers) override;
  std::optional<std::vector<FolderEntry>> list(const std::filesystem::path& dir) override;
  std::optional<FileFailure> listingFailure(const std::filesystem::path& dir) override;
  FileInfo stat(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openFile(const std::filesystem::path& path, OutputMode mode,
                                       bool* created = nullptr) override;
  std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) override;
  void checkReplaceable(const std::filesystem::path& path) override;
  OutputPlace outputPlace(const std::filesystem::path& path) override;
  bool createFolder(const std::filesystem::path& dir) override;
  bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void flushFolder(const std::filesystem::path& dir) override;
  bool deleteFile(const std::filesystem::path& path) override;
  bool deleteFolder(const std::filesystem::path& dir) override;
  std::unique_ptr<FileLock> lockFile(const std::filesystem::path& path) override;
  long long nowNs() override { return clock_; }
  std::uint64_t randomNumber() override { return numbers_(); }

 private:
  class MemoryOutputFile;
  class MemoryLock;
  using NodeId = std::uint64_t;

  struct Node {
    FileKind kind = FileKind::regular;
    long long modifiedNs = 0;
    FileAccess access{0644, 0, 0, 0};
    // A file: its bytes as reads see them, and as a power cut leaves them
    // when it has not changed since its last flush.
    std::string bytes;
    std::string durable;
    bool changed = false;      // since its last flush
    size_t changedFrom = 0;    // the first byte that changed
    bool flushFailed = false;  // its bytes untrusted until it is emptied
    // A folder: its entries as look-ups see them, and as a power cut
    // leaves them but for the changes not yet flushed.
    std::map<std::string, NodeId> entries;
    std::map<std::string, NodeId> durableEntries;
  };
  // Names set in folders by one call, each to a node or to nothing (removed).
  struct NameChange {
    NodeId folder;
    std::string name;
    std::optional<NodeId> node;
  };
  using Change = std::vector<NameChange>;
  // Where a path leads: the folder its last part is in, and that part.
  struct Place {
    Node* folder = nullptr;
    NodeId folderId = 0;
    std::string name;
    Node* node = nullptr;  // what the name leads to, if anything
    NodeId nodeId = 0;
  };

  // The parts of a path (its root name, if any, then each name).
  const std::vector<std::string>& partsOf(const std::filesystem::path& path) const;
  Place placeOf(const std::filesystem::path& path);
  Node* folderOf(const std::vector<std::string>& parts, size_t count, NodeId* id);
  const Node* nodeAt(const std::filesystem::path& path) const;

  // Records the call; throws PowerCut where the power is cut; false while
  // it is cut (the call then does nothing).
  bool begin(Operation operation, const std::filesystem::path& path);
  // The fault a call of operation on name is to fail with, if any; the
  // unrecorded checks take create faults too.
  std::optional<Fault> takeFault(Operation operation, const std::string& name);
  // The run-time error of fault, as the real system raises it for path.
  [[noreturn]] void raise(Fault fault, int counter, const std::filesystem::path& path,
                          const std::string& what, bool wholePath = false);
  [[noreturn]] void raiseListing(Fault fault, const std::filesystem::path& dir);

  NodeId newNode(FileKind kind);
  // Sets names in folders, as one change not yet durable (the helpers'
  // changes are durable at once).
  void change(Change names, bool durable = false);
  void makeDurable(const NameChange& name);
  // Every change of names so far made durable, in order (a rename written through on Windows).
  void writeThrough();
  void noteChanged(NodeId folder, const std::string& name);
  void writeTo(NodeId node, const std::filesystem::path& path, const std::string& bytes);
  void emptyFile(NodeId node);
  std::string afterPowerCut(const Node& file, std::mt19937_64& random) const;

  std::map<NodeId, Node> nodes_;
  NodeId root_ = 0;
  NodeId nextId_ = 1;
  std::vector<Change> pending_;  // changes of names not yet durable, oldest first
  Durability durability_;
  std::mt19937_64 numbers_;
  long long clock_;
  std::uint64_t generation_ = 0;  // counts power cuts: open files and locks of an earlier one are dead
  std::set<NodeId> locked_;
  std::map<NodeId, int> writers_;  // the files open for writing, and how many times
  std::vector<FaultRule> faults_;
  std::optional<long long> spaceLimit_;
  std::optional<long> cutAfter_;
  CutStops cutStops_ = CutStops::byThrowing;
  std::function<void()> whenCut_;
  bool down_ = false;
  bool shuffleListings_ = false;
  std::function<void(const std::filesystem::path&)> whileReading_;
  std::function<void(const Access&)> beforeEachCall_;
  std::map<NodeId, std::vector<std::string>> watched_;  // the changes of each watched folder
  std::vector<Access> accesses_;
  std::optional<Access> cutCall_;
  mutable std::unordered_map<std::filesystem::path::string_type, std::vector<std::string>> parts_;
};

}  // namespace km::test
