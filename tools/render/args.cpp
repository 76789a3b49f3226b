// SPDX-License-Identifier: GPL-3.0-or-later
#include "args.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace taktora::render {

namespace {

// Turns the words after a subcommand into checked values. parse has to run first: it files each
// option's text in one map, and the typed readers fetch that text through text(), convert it and
// check it. An absent option yields the caller's fallback unchecked, while a bad value writes an
// error line and yields an empty optional, so callers need only test for emptiness.
std::string formatNumber(double v)
{
    // A default stream prints up to six significant digits and drops trailing zeros, so 1.0 reads
    // "1" in messages where std::to_string would give "1.000000".
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

OptionParser::OptionParser(std::string command, std::ostream &err)
    : m_command(std::move(command)), m_err(err)
{
}

bool OptionParser::parse(const std::vector<std::string> &words,
                         const std::vector<std::string> &accepted)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // Help does not end the loop, so a bad word later in the line still makes parse fail
        // before the caller can ask helpRequested.
        if (word == "--help" || word == "-h") {
            m_help = true;
            continue;
        }
        if (std::find(accepted.begin(), accepted.end(), word) == accepted.end()) {
            error("unknown option '" + word + "' (accepted: " + joined(accepted) + ", --help)");
            return false;
        }
        // Catches a forgotten value: in "--bpm -o x" the word after --bpm is itself an accepted
        // option, so --bpm is reported instead of storing "-o" as its tempo. A word such as "-5"
        // is not in the list and passes as a value.
        const bool nextIsOption =
            i + 1 < words.size() &&
            (words[i + 1] == "--help" ||
             std::find(accepted.begin(), accepted.end(), words[i + 1]) != accepted.end());
        if (i + 1 >= words.size() || nextIsOption) {
            error(word + " needs a value");
            return false;
        }
        if (m_values.contains(word)) {
            error(word + " is given twice");
            return false;
        }
        // The increment steps over the value, so the loop does not read it as an option next.
        m_values[word] = words[++i];
    }
    return true;
}

bool OptionParser::has(std::string_view option) const
{
    // The map's std::less<> comparator allows a lookup by string_view without building a
    // std::string.
    return m_values.find(option) != m_values.end();
}

std::optional<std::string> OptionParser::text(std::string_view option) const
{
    const auto it = m_values.find(option);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> OptionParser::integer(std::string_view option, int fallback, int low, int high,
                                         OutOfRange mode)
{
    const auto value = text(option);
    if (!value)
        return fallback;
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    long long parsed = 0;
    const char *begin = value->data();
    const char *end = begin + value->size();
    const auto [ptr, ec] = std::from_chars(begin, end, parsed);
    // On overflow from_chars still moves ptr past the digits and leaves parsed unchanged. The ptr
    // test therefore still refuses a huge number with letters after it, while a clean one goes on
    // to the range handling.
    const bool tooLarge = ec == std::errc::result_out_of_range;
    if ((ec != std::errc() && !tooLarge) || ptr != end || value->empty()) {
        error(std::string(option) + " expects a whole number from " + range + ", not '" + *value +
              "'");
        return std::nullopt;
    }
    // Puts an overflowed value just outside the range so the code below treats it like other
    // misses: for 20 to 400, a huge positive becomes 401 and a huge negative 19. The long long
    // arithmetic keeps low - 1 from overflowing int.
    if (tooLarge)
        parsed = value->starts_with('-') ? static_cast<long long>(low) - 1
                                         : static_cast<long long>(high) + 1;
    if (parsed >= low && parsed <= high)
        return static_cast<int>(parsed);
    if (mode == OutOfRange::reject) {
        error(std::string(option) + " expects a whole number from " + range + ", not '" + *value +
              "'");
        return std::nullopt;
    }
    const int clamped = parsed < low ? low : high;
    warning(std::string(option) + " " + *value + " is outside " + range + "; using " +
            std::to_string(clamped));
    return clamped;
}

std::optional<double> OptionParser::real(std::string_view option, double fallback, double low,
                                         double high, OutOfRange mode)
{
    const auto value = text(option);
    if (!value)
        return fallback;
    const std::string range = formatNumber(low) + " to " + formatNumber(high);
    double parsed = 0;
    const char *begin = value->data();
    const char *end = begin + value->size();
    const auto [ptr, ec] = std::from_chars(begin, end, parsed);
    // from_chars also reads "inf" and "nan", and NaN would pass through std::clamp unchanged, so
    // both are refused here. Unlike in integer(), a number too large for the type, such as 1e999,
    // is an error even in clamp mode.
    if (ec != std::errc() || ptr != end || value->empty() || !std::isfinite(parsed)) {
        error(std::string(option) + " expects a number from " + range + ", not '" + *value + "'");
        return std::nullopt;
    }
    if (parsed >= low && parsed <= high)
        return parsed;
    if (mode == OutOfRange::reject) {
        error(std::string(option) + " expects a number from " + range + ", not '" + *value + "'");
        return std::nullopt;
    }
    const double clamped = std::clamp(parsed, low, high);
    warning(std::string(option) + " " + *value + " is outside " + range + "; using " +
            formatNumber(clamped));
    return clamped;
}

std::optional<std::string> OptionParser::oneOf(std::string_view option, std::string_view fallback,
                                               const std::vector<std::string> &names,
                                               std::string_view what)
{
    // The fallback is returned without being looked up in names, so callers that convert the
    // result must pass a valid name.
    const auto value = text(option);
    if (!value)
        return std::string(fallback);
    if (std::find(names.begin(), names.end(), *value) != names.end())
        return *value;
    error("unknown " + std::string(what) + " '" + *value + "' for " + std::string(option) +
          " (accepted: " + joined(names) + ")");
    return std::nullopt;
}

void OptionParser::error(std::string_view message)
{
    m_err << "taktora-render " << m_command << ": " << message << '\n';
}

void OptionParser::warning(std::string_view message)
{
    m_err << "taktora-render " << m_command << ": warning: " << message << '\n';
}

} // namespace taktora::render
