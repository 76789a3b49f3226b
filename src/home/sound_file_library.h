// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_file.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <string>

namespace taktora {

// The sound files the voices play: copies kept in the data folder's "sounds" folder, so a
// choice keeps working when the original moves. Files are read and copied on a worker thread
// of its own; answers come on the interface thread.
class SoundFileLibrary : public QObject
{
    Q_OBJECT

public:
    // Reads a sound file as a click (the listening library's reader in the program).
    using Reader = std::function<SoundFileResult(const std::string &path)>;
    struct Hooks
    {
        std::function<QString()> dataDirectory;
        Reader read;
    };

    enum class Failure
    {
        none,
        unreadable,
        notAudio,
        empty,
        cannotCopy, // a sound, but the sounds folder cannot take its copy
    };
    struct Outcome
    {
        std::shared_ptr<const SoundSample> sample;
        QString name; // the copy's name in the sounds folder
        Failure failure = Failure::none;
    };
    using Done = std::function<void(const Outcome &)>;

    explicit SoundFileLibrary(Hooks hooks, QObject *parent = nullptr);
    ~SoundFileLibrary() override;

    // <data folder>/sounds
    QString folder() const;
    // Reads `source` and, when it is a sound, copies it into the sounds folder.
    void import(const QString &source, Done done);
    // Reads the copy `name` from the sounds folder; a copy read before answers at once.
    void open(const QString &name, Done done);
    // Copies the sound files of the data folder `from` into the data folder `to`, where a
    // file of that name is not already; later reads and copies wait for it.
    void carry(const QString &from, const QString &to);
    // The copy `name` as read before, if it was.
    std::shared_ptr<const SoundSample> cached(const QString &name) const;
    // Whether `name` is being read.
    bool opening(const QString &name) const { return m_opening.contains(name); }

    // The worker's steps, plain functions. importFile reads first and copies only a sound; the
    // copy takes the source's name, made safe, or "name (2).ext" beside a different file of
    // that name; an identical file already there is used as it is.
    static Outcome importFile(const QString &source, const QString &folder, const Reader &read);
    static Outcome openFile(const QString &name, const QString &folder, const Reader &read);
    static QString copyName(const QString &sourceFileName);

private:
    void _answer(const Outcome &outcome, const Done &done);

    Hooks m_hooks;
    QHash<QString, std::shared_ptr<const SoundSample>> m_cache;
    QSet<QString> m_opening;
    QThreadPool m_worker;
};

} // namespace taktora
