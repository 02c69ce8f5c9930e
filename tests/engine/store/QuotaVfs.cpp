/*
 * Puts a layer over SQLite's default VFS that can make the disk look full. The constructor
 * registers it as the default, so databases opened without naming a VFS go through it, and the
 * destructor gives that place back to the parent. Open sets up a QuotaFile whose calls are
 * forwarded to the parent's file. Write first asks Grow for the bytes by which the file would get
 * longer and answers SQLITE_FULL when they are refused. SQLite keeps pointers into the QuotaVfs
 * object, so it must outlive the connections opened through it.
 */
#include "tests/engine/store/QuotaVfs.h"

namespace engine::testing {
namespace {

// SQLite allocates szOsFile bytes per open file: ours first, the parent's file right after.
struct QuotaFile {
  // Must stay the first member: SQLite knows the file by this part, and Of casts its address back
  // to the whole QuotaFile.
  sqlite3_file base;
  QuotaVfs* quota;
  // Points into the same allocation, just behind this struct, so it is never freed separately.
  sqlite3_file* real;
};
// With pointers of 8 bytes the struct takes 24, so the parent's file starts at a multiple of 8.
static_assert(sizeof(QuotaFile) % 8 == 0, "the parent's file follows ours, aligned");

QuotaFile& Of(sqlite3_file* file) {
  return *reinterpret_cast<QuotaFile*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
  return Of(file).real;
}
QuotaVfs& QuotaOf(sqlite3_vfs* vfs) {
  return *static_cast<QuotaVfs*>(vfs->pAppData);
}

int Close(sqlite3_file* f) {
  // The parent closes its file first; clearing the methods then marks ours as closed. The memory
  // itself belongs to SQLite.
  int rc = Real(f)->pMethods->xClose(Real(f));
  f->pMethods = nullptr;
  return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = Real(f);
  sqlite3_int64 size = 0;
  // The size is asked for at every write, because the file may have grown or been truncated since
  // the last one.
  if (int rc = real->pMethods->xFileSize(real, &size); rc != SQLITE_OK) return rc;
  // Only bytes past the present end count. In a file of 4096 bytes, writing 4096 at offset 4096
  // grows it by 4096, while the same write at offset 0 gives 0 and passes even when the quota is
  // used up.
  sqlite3_int64 growth = offset + amount - size;
  if (growth > 0 && !Of(f).quota->Grow(growth)) return SQLITE_FULL;
  return real->pMethods->xWrite(real, data, amount, offset);
}
// The bytes cut off are not returned to the quota, so growing the file again is charged again.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  // Chunked growth would reserve space behind the quota's back.
  if (op == SQLITE_FCNTL_CHUNK_SIZE || op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// Shared memory is forwarded without being charged; the quota covers what goes through Write.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The entries are matched by position and must keep the order of sqlite3_io_methods. Version 3
// tells SQLite that the shared memory methods and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  QuotaVfs& quota = QuotaOf(vfs);
  // The buffer is SQLite's and QuotaFile is plain data: set it up in place, own nothing.
  auto* ours = reinterpret_cast<QuotaFile*>(file);
  *ours = QuotaFile{};
  ours->quota = &quota;
  // ours + 1 is the first byte after our struct. The constructor made szOsFile large enough for
  // both parts, so the parent's file fits there.
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  sqlite3_vfs* parent = quota.Parent();
  // The parent gets its own sqlite3_vfs as the first argument, not ours, because its functions
  // look for their own data there. The forwarding functions below do the same.
  int rc = parent->xOpen(parent, name, ours->real, flags, outFlags);
  // SQLite calls xClose only on files whose methods are set.
  ours->base.pMethods = (rc == SQLITE_OK && ours->real->pMethods) ? &kMethods : nullptr;
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xDelete(p, name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xAccess(p, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xFullPathname(p, name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xDlOpen(p, name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  p->xDlError(p, size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xDlSym(p, handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  p->xDlClose(p, handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xRandomness(p, size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xSleep(p, micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xCurrentTime(p, out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xGetLastError(p, size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  sqlite3_vfs* p = QuotaOf(vfs).Parent();
  return p->xCurrentTimeInt64(p, out);
}

}  // namespace

// Asking for a VFS without a name gives the current default, so this has to happen before our own
// is registered in that place.
QuotaVfs::QuotaVfs() : parent_(sqlite3_vfs_find(nullptr)) {
  // Version 2 is needed for SQLite to use xCurrentTimeInt64.
  vfs_.iVersion = 2;
  // SQLite allocates this much for a file: our struct plus whatever the parent needs behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(QuotaFile)) + parent_->szOsFile;
  vfs_.mxPathname = parent_->mxPathname;
  vfs_.zName = "orchard-quota";
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = DlOpen;
  vfs_.xDlError = DlError;
  vfs_.xDlSym = DlSym;
  vfs_.xDlClose = DlClose;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes this the default VFS, so code under test gets it without being told.
  sqlite3_vfs_register(&vfs_, 1);
}

QuotaVfs::~QuotaVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // Registering the parent again is allowed and makes it the default once more, instead of leaving
  // the choice to SQLite.
  sqlite3_vfs_register(parent_, 1);
}

// Takes the bytes from the quota in full or not at all, without a lock, so several threads may
// write at once.
bool QuotaVfs::Grow(std::int64_t bytes) {
  std::int64_t free = free_.load();
  for (;;) {
    if (free == kUnlimited) return true;
    // An exact fit is accepted: with 4096 left, a request for 4096 succeeds and leaves 0, and a
    // request for one byte after that is refused and counted.
    if (free < bytes) {
      refused_.fetch_add(1);
      return false;
    }
    // If another thread changed the quota meanwhile, the exchange fails and loads the new amount
    // into free, so the loop checks it afresh. The weak form may also fail for no reason, which
    // the loop covers too.
    if (free_.compare_exchange_weak(free, free - bytes)) return true;
  }
}

}  // namespace engine::testing
