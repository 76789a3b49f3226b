// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portal_file_chooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>
#include <memory>

namespace taktora {

namespace {

// Shows the desktop's file dialogs through the portal on the session bus. The three public methods
// lead to ask(), which subscribes to the Response signal, sends the request and returns; the
// answer comes later through the event loop. Either that signal or a failed call can end a
// request. Both share one Done, so the first to arrive answers and the other does nothing.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.FileChooser");

// One name filter: (name, [(0 = glob, pattern)]).
struct FilterRule
{
    uint kind = 0;
    QString pattern;
};
struct Filter
{
    QString name;
    QList<FilterRule> rules;
};

// The structure goes out as (us). The reading operator must take the fields in this same order.
QDBusArgument &operator<<(QDBusArgument &arg, const FilterRule &rule)
{
    arg.beginStructure();
    arg << rule.kind << rule.pattern;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, FilterRule &rule)
{
    arg.beginStructure();
    arg >> rule.kind >> rule.pattern;
    arg.endStructure();
    return arg;
}
// Gives (sa(us)): the list of rules is written through the operator for FilterRule, which
// therefore has to be registered with QtDBus as well.
QDBusArgument &operator<<(QDBusArgument &arg, const Filter &filter)
{
    arg.beginStructure();
    arg << filter.name << filter.rules;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, Filter &filter)
{
    arg.beginStructure();
    arg >> filter.name >> filter.rules;
    arg.endStructure();
    return arg;
}

// The portal wants folder names as NUL-terminated bytes.
QByteArray pathBytes(const QString &path)
{
    QByteArray bytes = QFile::encodeName(path);
    bytes.append('\0');
    return bytes;
}

// Hands the portal's Response signal, whose arguments QtDBus delivers to a slot, to a function.
class ResponseRelay : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(uint, const QVariantMap &)>;
    ResponseRelay(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler))
    {
    }

public slots:
    void onResponse(uint response, const QVariantMap &results) { m_handler(response, results); }

private:
    Handler m_handler;
};

// "x11:<window id>" of the window in front, so the dialog sits on it.
QString parentWindow()
{
    // Only an X11 window gets an identifier here. On other platforms, or with no window in focus,
    // the empty string leaves the dialog without a parent.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return {};
    // The id is written in hexadecimal: window 58720263 becomes x11:3800007.
    return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

} // namespace

} // namespace taktora

Q_DECLARE_METATYPE(taktora::FilterRule)
Q_DECLARE_METATYPE(taktora::Filter)

namespace taktora {

PortalFileChooser::PortalFileChooser(QObject *parent) : QObject(parent)
{
    // QtDBus can only marshal custom types it knows, and each list counts as a type of its own.
    // This must be done before ask() puts filters into the options.
    qDBusRegisterMetaType<FilterRule>();
    qDBusRegisterMetaType<QList<FilterRule>>();
    qDBusRegisterMetaType<Filter>();
    qDBusRegisterMetaType<QList<Filter>>();
}

void PortalFileChooser::chooseSaveFile(const Request &request, Done done)
{
    ask(request, Mode::save, std::move(done));
}

void PortalFileChooser::chooseOpenFile(const Request &request, Done done)
{
    ask(request, Mode::open, std::move(done));
}

void PortalFileChooser::chooseFolder(const Request &request, Done done)
{
    ask(request, Mode::folder, std::move(done));
}

void PortalFileChooser::ask(const Request &request, Mode mode, Done done)
{
    const bool folder = mode == Mode::folder;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus the answer is given at once, before ask() returns.
    if (!bus.isConnected()) {
        done(Outcome::unavailable, {});
        return;
    }
    // The reply comes as a signal on a request object whose path follows from this token; it
    // is listened for before asking, so a quick answer is not missed.
    const QString token = QStringLiteral("taktora%1").arg(QRandomGenerator::global()->generate());
    // The unique bus name loses its colon and its dots become underscores: :1.42 turns into 1_42,
    // as the portal writes it in request paths.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);

    // Both callbacks below hold copies of finish, so they share the function through a pointer;
    // emptying it in one is seen by the other.
    auto state = std::make_shared<Done>(std::move(done));
    // Parent of the relay and the call watcher: deleting it removes both, and the signal
    // subscription with them.
    auto *listener = new QObject(this);
    const auto finish = [state, listener](Outcome outcome, const QUrl &file) {
        if (!*state)
            return;
        // The shared function is emptied before it is called, so a second finish() returns early
        // even if it comes from inside the answer. Deletion is deferred because finish may be
        // running in a handler of one of the listener's children.
        const Done answer = std::move(*state);
        *state = nullptr;
        listener->deleteLater();
        answer(outcome, file);
    };
    auto *responses =
        new ResponseRelay(listener, [finish](uint response, const QVariantMap &results) {
            const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
            // Response 0 means the user confirmed. Other codes, and a confirmation without a file,
            // count as cancelled.
            if (response == 0 && !uris.isEmpty())
                finish(Outcome::chosen, QUrl(uris.first()));
            else
                finish(Outcome::cancelled, {});
        });
    bus.connect(kService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), responses, SLOT(onResponse(uint, QVariantMap)));

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (folder)
        options.insert(QStringLiteral("directory"), true);
    else if (mode == Mode::save)
        options.insert(QStringLiteral("current_name"), request.fileName);
    // An empty or remote URL is not a local file; the option is then left out and the portal picks
    // the starting folder.
    if (request.folder.isLocalFile())
        options.insert(QStringLiteral("current_folder"), pathBytes(request.folder.toLocalFile()));
    if (!folder && !request.pattern.isEmpty()) {
        Filter filter{request.filterName, {}};
        // All patterns go into one filter as separate rules: "*.wav *.flac" gives two, and doubled
        // spaces add no empty rule.
        for (const QString &pattern : request.pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            filter.rules.append(FilterRule{0, pattern});
        options.insert(QStringLiteral("filters"), QVariant::fromValue(QList<Filter>{filter}));
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    }
    // Choosing a folder also goes through OpenFile; the directory option set above makes the
    // difference.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kInterface,
        mode == Mode::save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    call << parentWindow() << request.title << options;
    // The dialog stays open as long as the user likes: only the call itself is timed.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), listener);
    connect(watcher, &QDBusPendingCallWatcher::finished, listener,
            [finish](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                // A successful reply only says that the request was accepted, so nothing is
                // answered yet: the user's choice comes with the Response signal. An error means
                // no dialog will come, and the caller may show its own.
                if (QDBusPendingReply<QDBusObjectPath>(*w).isError())
                    finish(Outcome::unavailable, {});
            });
}

} // namespace taktora

#include "portal_file_chooser.moc"
