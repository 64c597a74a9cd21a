/*
 * Checks that OwnerOnlyFiles::ensureDir and AppPaths::useCacheFolder leave folders at mode 0700
 * even when the process umask is 0, both for folders they create and for ones already there at
 * 0777. OpenUmask makes the loosest case the default: anything not narrowed on purpose would show
 * as 0777. modeOf reads the permission bits, so each test builds a wide starting state, calls the
 * code under test and then compares modes. The cache test also stores one real entry through
 * QNetworkDiskCache and walks the whole folder tree it laid out.
 */
#include "AppPaths.h"
#include "OwnerOnlyFiles.h"
#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkDiskCache>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

// The loosest umask there is: whatever is not narrowed on purpose comes out 0777.
struct OpenUmask
{
    // umask(0) hands back the previous mask, which the destructor puts back so later tests run
    // with the process's own mask.
    mode_t saved = ::umask(0);
    ~OpenUmask() { ::umask(saved); }
};

// Keeps the low twelve bits: permissions plus the setuid, setgid and sticky bits. A path that
// cannot be stat'ed gives -1, which never equals 0700, so a missing folder fails the comparison.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace

class OwnerOnlyFoldersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ensureDir_data()
    {
        QTest::addColumn<QString>("existing");   // made 0777 beforehand, relative to the temporary folder
        QTest::addColumn<QString>("wanted");
        // Every folder listed here must be 0700 after the call; folders not listed are not
        // checked.
        QTest::addColumn<QStringList>("ownerOnly");
        // No folder exists beforehand, so ensureDir must create and narrow each missing parent,
        // not just the last folder.
        QTest::newRow("new with new parents") << QString() << QStringLiteral("a/b/c")
                                              << QStringList{"a", "a/b", "a/b/c"};
        QTest::newRow("existing one is narrowed") << QStringLiteral("a") << QStringLiteral("a")
                                                  << QStringList{"a"};
        // Parent "a" already exists at 0777; only the new child is listed, so the parent's mode is
        // left unchecked.
        QTest::newRow("under an existing parent") << QStringLiteral("a") << QStringLiteral("a/b")
                                                  << QStringList{"a/b"};
    }
    void ensureDir()
    {
        QFETCH(QString, existing);
        QFETCH(QString, wanted);
        QFETCH(QStringList, ownerOnly);
        OpenUmask umask;
        QTemporaryDir root;
        const QDir base(root.path());
        if (!existing.isEmpty()) {
            QVERIFY(base.mkpath(existing));
            // Confirms that the setup really produced a wide folder, so a later 0700 shows that
            // ensureDir narrowed it.
            QCOMPARE(modeOf(base.filePath(existing)), 0777);
        }
        QVERIFY(OwnerOnlyFiles::ensureDir(base.filePath(wanted)));
        for (const QString &folder : ownerOnly)
            QCOMPARE(modeOf(base.filePath(folder)), 0700);
    }

    void ensureDirRefusesAFile()
    {
        QTemporaryDir root;
        QFile file(QDir(root.path()).filePath(QStringLiteral("taken")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A regular file already at the path makes ensureDir fail; an empty path fails as well.
        QVERIFY(!OwnerOnlyFiles::ensureDir(file.fileName()));
        QVERIFY(!OwnerOnlyFiles::ensureDir(QString()));
    }

    // The picture and tile caches: the application folder, the cache's own folder and the data and staging
    // folders the cache lays out are 0700; what it stores is for the owner only.
    void cacheFoldersAreOwnerOnly()
    {
        OpenUmask umask;
        QTemporaryDir root;
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", root.path().toLocal8Bit());
        // A folder left by an older run with the umask's rights.
        QVERIFY(QDir().mkpath(AppPaths::cacheDir()));
        QCOMPARE(modeOf(AppPaths::cacheDir()), 0777);

        const QString folder = QDir(AppPaths::cacheDir()).filePath(QStringLiteral("tiles"));
        {
            // Scoped so that the cache object is destroyed before the folder tree is inspected.
            QNetworkDiskCache cache;
            QVERIFY(AppPaths::useCacheFolder(cache, folder));
            // cacheDirectory() reports the folder with a trailing slash.
            QCOMPARE(cache.cacheDirectory(), folder + QLatin1Char('/'));
            QNetworkCacheMetaData meta;
            meta.setUrl(QUrl(QStringLiteral("http://127.0.0.1/tile/1/2/3.png")));
            meta.setSaveToDisk(true);
            // prepare() returns null when the metadata cannot be saved. Writing 4096 bytes and
            // calling insert() commits one entry, so cacheSize() becomes non-zero.
            QIODevice *device = cache.prepare(meta);
            QVERIFY(device);
            device->write(QByteArray(4096, 'x'));
            cache.insert(device);
            QVERIFY(cache.cacheSize() > 0);
        }
        qputenv("XDG_CACHE_HOME", savedCache);

        QCOMPARE(modeOf(QFileInfo(folder).path()), 0700);
        int folders = 0;
        int files = 0;
        // Hidden is included so dot-folders are checked too; Subdirectories walks the data and
        // staging folders the cache lays out.
        QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            if (entries.fileInfo().isDir()) {
                ++folders;
                QVERIFY2(modeOf(path) == 0700, qPrintable(path));
            } else {
                ++files;
                // Stored files only need no group or other bits; their owner bits are left free.
                QVERIFY2((modeOf(path) & 077) == 0, qPrintable(path));
            }
        }
        QCOMPARE(modeOf(folder), 0700);
        // More than one folder proves that nested folders were walked; exactly one file is the
        // entry inserted above.
        QVERIFY(folders > 1);
        QCOMPARE(files, 1);
    }
};

VG_TEST(OwnerOnlyFoldersTest)
#include "OwnerOnlyFoldersTest.moc"
