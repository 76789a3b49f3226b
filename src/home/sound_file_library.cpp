// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/sound_file_library.h"

#include "home/main_settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace taktora {

namespace {

SoundFileLibrary::Failure failureOf(SoundFileError error)
{
    switch (error) {
    case SoundFileError::none:
        return SoundFileLibrary::Failure::none;
    case SoundFileError::unreadable:
        return SoundFileLibrary::Failure::unreadable;
    case SoundFileError::notAudio:
        return SoundFileLibrary::Failure::notAudio;
    case SoundFileError::empty:
        return SoundFileLibrary::Failure::empty;
    }
    return SoundFileLibrary::Failure::unreadable;
}

// Hashes the file as a stream, so its size does not matter to memory. An empty result means the
// file could not be opened or read; callers must take that as "unknown", not as a digest to
// compare.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// `wanted`, or the first of "base (2).ext", "base (3).ext" … that is free or already holds
// the same bytes as `source`. Empty when none can be found.
QString freeCopyPath(const QString &source, const QDir &folder, const QString &wanted)
{
    // For "kick.wav" the candidates are "kick.wav", "kick (2).wav" and so on up to "kick
    // (999).wav". completeBaseName cuts at the last dot only, so "a.b.wav" becomes "a.b (2).wav".
    const QFileInfo info(wanted);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QByteArray digest = digestOf(source);
    for (int n = 1; n < 1000; ++n) {
        const QString name =
            n == 1 ? wanted : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        // A numbered name has to pass this check too, since openFile refuses to read a copy whose
        // name does not.
        if (!isSoundFileName(name))
            return {};
        QString path = folder.filePath(name);
        if (!QFileInfo::exists(path))
            return path;
        // Returning a path that exists tells importFile that the copy is already there. If the
        // source could not be hashed, no existing file counts as equal and the search goes on to a
        // free name.
        if (!digest.isEmpty() && digestOf(path) == digest)
            return path;
    }
    return {};
}

} // namespace

SoundFileLibrary::SoundFileLibrary(Hooks hooks, QObject *parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
    // With a single thread the jobs run in the order they were queued: a read queued after carry()
    // finds the carried files, and no two jobs of this library write the same ".part" file at
    // once.
    m_worker.setMaxThreadCount(1);
}

SoundFileLibrary::~SoundFileLibrary()
{
    // Waits for queued jobs as well as the running one. Answers they have posted but not delivered
    // find their guard null later and are dropped without calling `done`.
    m_worker.waitForDone();
}

QString SoundFileLibrary::folder() const
{
    return QDir(m_hooks.dataDirectory()).filePath(QStringLiteral("sounds"));
}

// The limit of 200 counts UTF-8 bytes, not characters, which leaves room for " (2)" and ".part"
// under the usual 255-byte limit on file names.
QString SoundFileLibrary::copyName(const QString &sourceFileName)
{
    QString name;
    for (const QChar c : sourceFileName)
        name +=
            c.category() == QChar::Other_Control || c == QLatin1Char('\\') ? QLatin1Char('_') : c;
    // A name too long for the folder keeps its end, where the type is.
    while (name.toUtf8().size() > 200)
        name.remove(0, 1);
    // A refused or hidden name keeps only its last extension: ".wav" and ".take.wav" both become
    // "sound.wav". If that extension is itself refused, the plain "sound" below is left.
    if (!isSoundFileName(name) || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("sound") + (name.contains(QLatin1Char('.'))
                                              ? name.mid(name.lastIndexOf(QLatin1Char('.')))
                                              : QString());
    return isSoundFileName(name) ? name : QStringLiteral("sound");
}

SoundFileLibrary::Outcome SoundFileLibrary::importFile(const QString &source, const QString &folder,
                                                       const Reader &read)
{
    SoundFileResult loaded = read(QFile::encodeName(source).toStdString());
    if (!loaded.sample)
        return {nullptr, {}, failureOf(loaded.error)};
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return {nullptr, {}, Failure::cannotCopy};
    const QString target = freeCopyPath(source, dir, copyName(QFileInfo(source).fileName()));
    if (target.isEmpty())
        return {nullptr, {}, Failure::cannotCopy};
    // An existing target was matched by its bytes in freeCopyPath, so there is nothing to copy.
    if (!QFileInfo::exists(target)) {
        // Copied under a temporary name first, so a half-written copy never carries the name.
        const QString part = target + QStringLiteral(".part");
        // QFile::copy does not overwrite, so a ".part" left by an interrupted copy would make this
        // one fail.
        QFile::remove(part);
        if (!QFile::copy(source, part) || !QFile::rename(part, target)) {
            QFile::remove(part);
            return {nullptr, {}, Failure::cannotCopy};
        }
    }
    // The name handed back is the copy's, perhaps numbered, and not the source's; it is the one
    // that open() understands.
    return {std::move(loaded.sample), QFileInfo(target).fileName(), Failure::none};
}

// The outcome carries `name` on failure too: open() uses it to end the pending mark, and its
// callers to tell which file was meant.
SoundFileLibrary::Outcome SoundFileLibrary::openFile(const QString &name, const QString &folder,
                                                     const Reader &read)
{
    if (!isSoundFileName(name))
        return {nullptr, name, Failure::unreadable};
    SoundFileResult loaded = read(QFile::encodeName(QDir(folder).filePath(name)).toStdString());
    return {std::move(loaded.sample), name, failureOf(loaded.error)};
}

void SoundFileLibrary::import(const QString &source, Done done)
{
    QPointer<SoundFileLibrary> guard(this);
    // The job gets its own copies of the folder, the reader and `done`, and works through a static
    // function, so it touches no member from the worker thread.
    m_worker.start([guard, source, folder = folder(), read = m_hooks.read, done = std::move(done)] {
        Outcome outcome = importFile(source, folder, read);
        // Posted to the application object, so the guard is tested and the cache changed on that
        // object's thread, not on the worker.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, outcome = std::move(outcome), done] {
                if (guard)
                    guard->_answer(outcome, done);
            },
            Qt::QueuedConnection);
    });
}

// A cached copy calls `done` before open() returns, while any other answer comes later through the
// event loop; callers must cope with both.
void SoundFileLibrary::open(const QString &name, Done done)
{
    if (auto sample = cached(name)) {
        done({std::move(sample), name, Failure::none});
        return;
    }
    m_opening.insert(name);
    QPointer<SoundFileLibrary> guard(this);
    m_worker.start([guard, name, folder = folder(), read = m_hooks.read, done = std::move(done)] {
        Outcome outcome = openFile(name, folder, read);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, outcome = std::move(outcome), done] {
                if (!guard)
                    return;
                // Unmarked before the answer goes out, so that code run by `done` no longer sees
                // this name as being read and may open it again after a failure.
                guard->m_opening.remove(outcome.name);
                guard->_answer(outcome, done);
            },
            Qt::QueuedConnection);
    });
}

void SoundFileLibrary::carry(const QString &from, const QString &to)
{
    const QString sounds = QStringLiteral("sounds");
    m_worker.start([source = QDir(from).filePath(sounds), target = QDir(to).filePath(sounds)] {
        const QDir in(source);
        const QDir out(target);
        const QStringList names = in.entryList(QDir::Files);
        // A missing source folder lists no names, so the target folder is created only when there
        // is something to bring over.
        if (names.isEmpty() || in == out || !out.mkpath(QStringLiteral(".")))
            return;
        for (const QString &name : names) {
            // Files already in the target win, so carrying twice changes nothing. A file that
            // fails to copy is skipped and the rest still go.
            if (!isSoundFileName(name) || name.endsWith(QLatin1String(".part")) ||
                QFileInfo::exists(out.filePath(name)))
                continue;
            const QString part = out.filePath(name + QStringLiteral(".part"));
            QFile::remove(part);
            if (!QFile::copy(in.filePath(name), part) || !QFile::rename(part, out.filePath(name)))
                QFile::remove(part);
        }
    });
}

std::shared_ptr<const SoundSample> SoundFileLibrary::cached(const QString &name) const
{
    return m_cache.value(name);
}

// The cache is filled before `done` runs: a settings change made there can lead straight back to
// cached(), which must find this same sample. Failures are not kept, so a later open() reads the
// file again.
void SoundFileLibrary::_answer(const Outcome &outcome, const Done &done)
{
    if (outcome.sample)
        m_cache.insert(outcome.name, outcome.sample);
    done(outcome);
}

} // namespace taktora
