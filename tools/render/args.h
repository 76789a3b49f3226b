// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taktora::render {

// The options of one subcommand: "--name VALUE" pairs, "-o FILE" and "--help". Every problem
// is reported as one line on err naming what is accepted; the caller then exits with status 2.
class OptionParser
{
public:
    // What a reader does with a number outside its range.
    enum class OutOfRange
    {
        clamp,  // clamp, with a warning
        reject, // report an error
    };

    OptionParser(std::string command, std::ostream &err);

    // False when an option is unknown, repeated or lacks its value. `accepted` lists the
    // options that take a value, e.g. {"--bpm", "-o"}.
    bool parse(const std::vector<std::string> &words, const std::vector<std::string> &accepted);
    bool helpRequested() const { return m_help; }
    bool has(std::string_view option) const;
    std::optional<std::string> text(std::string_view option) const;

    // Typed readers: the fallback when the option is absent, none (after an error line) when its
    // value is malformed or rejected.
    std::optional<int> integer(std::string_view option, int fallback, int low, int high,
                               OutOfRange mode);
    std::optional<double> real(std::string_view option, double fallback, double low, double high,
                               OutOfRange mode);
    // A member name out of `names`; `what` names the kind in the error ("time signature").
    std::optional<std::string> oneOf(std::string_view option, std::string_view fallback,
                                     const std::vector<std::string> &names, std::string_view what);

    void error(std::string_view message);
    void warning(std::string_view message);

private:
    std::string m_command;
    std::ostream &m_err;
    std::map<std::string, std::string, std::less<>> m_values;
    bool m_help = false;
};

// "a, b, c". Inline, so code built without this library (the plan command's test) can use it.
inline std::string joined(const std::vector<std::string> &names)
{
    std::string out;
    for (const auto &n : names) {
        if (!out.empty())
            out += ", ";
        out += n;
    }
    return out;
}

} // namespace taktora::render
