#pragma once
// A file layer under the database engine that answers "busy" to the next
// shared locks asked of a data file, as a file that another connection holds
// for a moment (a checkpoint, a save by another copy of the program) does.
// Its sleeps return at once, so the engine's wait for a lock costs no time
// and no test waits on a clock.
//
//     BusyFiles busy;          // every connection opened from now on
//     busy.refuse(2);          // the next two shared locks answer busy
//     ... open a data file ...
//     busy.refused()           // how many were answered busy
//     busy.fullDisk(true);     // writes fail as on a disk without room
//     busy.beforeWrite(hook);  // hook(file name) before every write
//
// Close the connections opened meanwhile before the object goes.

#include <sqlcipher/sqlite3.h>

#include <cstring>

class BusyFiles {
public:
    BusyFiles() {
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "busy-files";
        s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = open;
        s_vfs.xSleep = sleep;
        s_refuse = 0;
        s_refused = 0;
        s_full = false;
        s_beforeWrite = nullptr;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~BusyFiles() {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    BusyFiles(const BusyFiles &) = delete;
    BusyFiles &operator=(const BusyFiles &) = delete;

    // The next n shared locks answer busy; n < 0: every one from now on.
    void refuse(int n) { s_refuse = n; }
    int refused() const { return s_refused; }
    // Every write from now on fails as on a full disk (true), or goes
    // through again (false).
    void fullDisk(bool full) { s_full = full; }
    // Called with the file's name (null for a temporary file) before every
    // write from now on, e.g. to stop the process in the middle of a copy.
    void beforeWrite(void (*hook)(const char *name)) { s_beforeWrite = hook; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
        const char *name; // the engine keeps it until the file is closed
    };
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }
    static const sqlite3_io_methods *m(sqlite3_file *f) { return real(f)->pMethods; }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags) {
        File *p = reinterpret_cast<File *>(file);
        p->real = reinterpret_cast<sqlite3_file *>(p + 1);
        p->name = name;
        std::memset(p->real, 0, size_t(s_real->szOsFile));
        const int rc = s_real->xOpen(s_real, name, p->real, flags, outFlags);
        p->base.pMethods = p->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int sleep(sqlite3_vfs *, int microseconds) { return microseconds; }

    static int lock(sqlite3_file *f, int level) {
        if (level == SQLITE_LOCK_SHARED && s_refuse != 0) {
            if (s_refuse > 0)
                --s_refuse;
            ++s_refused;
            return SQLITE_BUSY;
        }
        return m(f)->xLock(real(f), level);
    }
    static int close(sqlite3_file *f) {
        const int rc = m(f)->xClose(real(f));
        f->pMethods = nullptr;
        return rc;
    }

    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline int s_refuse = 0;
    static inline int s_refused = 0;
    static inline bool s_full = false;
    static inline void (*s_beforeWrite)(const char *name) = nullptr;
    static inline const sqlite3_io_methods s_methods = {
        3,
        close,
        [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return m(f)->xRead(real(f), b, n, o); },
        [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            if (s_beforeWrite)
                s_beforeWrite(reinterpret_cast<File *>(f)->name);
            return s_full ? SQLITE_FULL : m(f)->xWrite(real(f), b, n, o);
        },
        [](sqlite3_file *f, sqlite3_int64 size) { return m(f)->xTruncate(real(f), size); },
        [](sqlite3_file *f, int flags) { return m(f)->xSync(real(f), flags); },
        [](sqlite3_file *f, sqlite3_int64 *size) { return m(f)->xFileSize(real(f), size); },
        lock,
        [](sqlite3_file *f, int level) { return m(f)->xUnlock(real(f), level); },
        [](sqlite3_file *f, int *out) { return m(f)->xCheckReservedLock(real(f), out); },
        [](sqlite3_file *f, int op, void *arg) { return m(f)->xFileControl(real(f), op, arg); },
        [](sqlite3_file *f) { return m(f)->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return m(f)->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
            return m(f)->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file *f, int offset, int n, int flags) {
            return m(f)->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file *f) { m(f)->xShmBarrier(real(f)); },
        [](sqlite3_file *f, int deleteFlag) { return m(f)->xShmUnmap(real(f), deleteFlag); },
        [](sqlite3_file *f, sqlite3_int64 o, int n, void **out) { return m(f)->xFetch(real(f), o, n, out); },
        [](sqlite3_file *f, sqlite3_int64 o, void *p) { return m(f)->xUnfetch(real(f), o, p); },
    };
};
