// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/data_folder.h"

#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "shell/localizer.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace taktora {

namespace {

// Keeps the chosen data folder as a preference and has the practice log move its files when the
// choice changes. The desktop dialog's answer and the built-in dialog's both pass through
// chooseFrom(), and that and useDefault() end in moveTo(). The preference is written only after
// the log reports success, so a failed move leaves the old choice stored. m_moving covers the wait
// and turns further requests away, while m_refused remembers how the last move ended.
const QString folderKey = QStringLiteral("dataFolder");

} // namespace

DataFolder::DataFolder(Hooks hooks, QObject *parent) : QObject(parent), m_hooks(std::move(hooks))
{
    connect(Localizer::instance(), &Localizer::changed, this, &DataFolder::changed);
    // The refusal is kept as a flag and worded when read, so a language change has to announce it
    // as well.
    connect(Localizer::instance(), &Localizer::changed, this, &DataFolder::refusalChanged);
}

bool DataFolder::isDefault() const
{
    // A missing key and an empty stored value both mean the standard folder.
    const auto chosen = m_hooks.preferences().getString(folderKey);
    return !chosen || chosen->isEmpty();
}

QString DataFolder::text() const
{
    QString folder = QDir::toNativeSeparators(m_hooks.currentFolder());
    if (!isDefault())
        return folder;
    return Localizer::instance()->catalog().dataFolderDefault() + QStringLiteral(": ") + folder;
}

QString DataFolder::refusal() const
{
    return m_refused ? Localizer::instance()->catalog().dataFolderRefused() : QString();
}

void DataFolder::choose()
{
    if (m_moving)
        return;
    const AppLocalizations &texts = Localizer::instance()->catalog();
    SaveFileChooser::Request request;
    request.title = texts.dataFolderTitle();
    request.acceptLabel = texts.dataFolderChoose();
    request.folder = QUrl::fromLocalFile(m_hooks.currentFolder());
    // The dialog answers later, when this object may be gone; the guard then reads as null.
    QPointer<DataFolder> guard(this);
    PlatformServices::instance().fileChooser().chooseFolder(
        request, [guard](SaveFileChooser::Outcome outcome, const QUrl &folder) {
            if (!guard)
                return;
            if (outcome == SaveFileChooser::Outcome::chosen)
                guard->chooseFrom(folder);
            else if (outcome == SaveFileChooser::Outcome::unavailable)
                emit guard->builtInDialogRequested();
        });
}

void DataFolder::chooseFrom(const QUrl &folder)
{
    // An empty path must stop here, because moveTo() takes it as a request for the standard
    // folder.
    if (folder.isLocalFile() && !folder.toLocalFile().isEmpty())
        moveTo(folder.toLocalFile());
}

QUrl DataFolder::folderUrl() const
{
    return m_hooks.currentFolder ? QUrl::fromLocalFile(m_hooks.currentFolder()) : QUrl();
}

void DataFolder::useDefault()
{
    if (!isDefault())
        moveTo({});
}

void DataFolder::moveTo(const QString &folder)
{
    if (m_moving)
        return;
    // The callback needs both values: target is the real path, while an empty folder tells it to
    // remove the key.
    const QString target = folder.isEmpty() ? m_hooks.standardFolder() : folder;
    const QString from = m_hooks.currentFolder();
    m_moving = true;
    emit movingChanged();
    QPointer<DataFolder> guard(this);
    // The store copies after the saves queued before, on its own thread, and goes on there.
    m_hooks.log->moveTo(target, [guard, folder, from, target](bool moved) {
        if (!guard)
            return;
        guard->m_moving = false;
        emit guard->movingChanged();
        guard->setRefused(!moved);
        if (!moved)
            return;
        PreferenceStore &preferences = guard->m_hooks.preferences();
        if (folder.isEmpty())
            preferences.remove(folderKey);
        else
            preferences.setString(folderKey, folder);
        preferences.sync();
        if (guard->m_hooks.moved)
            guard->m_hooks.moved(from, target);
        // Sent last, so listeners that read isDefault() find the new preference already in place.
        emit guard->changed();
    });
}

void DataFolder::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    emit refusalChanged();
}

} // namespace taktora
