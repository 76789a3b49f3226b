// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace taktora {

// Asks the user where to save a file, which file to open or which folder to use, in the
// desktop's own dialog.
class SaveFileChooser
{
public:
    struct Request
    {
        QString title;
        QString acceptLabel;
        QUrl folder;
        QString fileName;
        QString filterName; // "CSV"
        QString pattern;    // "*.csv", or several separated by spaces
    };
    enum class Outcome
    {
        chosen,
        cancelled,
        // The desktop has no such dialog: the program shows its own.
        unavailable,
    };
    // The outcome and, when chosen, the file.
    using Done = std::function<void(Outcome, const QUrl &)>;

    virtual ~SaveFileChooser() = default;
    // Answers through `done`, later or at once, exactly once.
    virtual void chooseSaveFile(const Request &request, Done done) = 0;
    // An existing file to read (the file name of the request is not used).
    virtual void chooseOpenFile(const Request & /*request*/, Done done)
    {
        const Done answer = std::move(done);
        answer(Outcome::unavailable, {});
    }
    // A folder (only the title, accept label and starting folder of the request are used).
    virtual void chooseFolder(const Request & /*request*/, Done done)
    {
        const Done answer = std::move(done);
        answer(Outcome::unavailable, {});
    }
};

// No desktop dialog: every request is answered `unavailable`.
class NoSaveFileChooser : public SaveFileChooser
{
public:
    void chooseSaveFile(const Request &, Done done) override { done(Outcome::unavailable, {}); }
};

} // namespace taktora
