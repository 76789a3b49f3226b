// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/preference_store.h"

namespace taktora {

namespace {

// Stored numbers and booleans may come back as text (INI files keep no types), so text is
// accepted when it reads as the asked type in full.
std::optional<double> toNumber(const QVariant &v)
{
    // A stored boolean or an absent value matches no case and gives nothing.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        // The whole trimmed text must parse: " 1.5 " gives 1.5, while "1.5px" and blank text give
        // nothing.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<int> PreferenceStore::getInt(const QString &key) const
{
    const QVariant v = read(key);
    // Text skips toNumber so that it must read as a whole number: "42" gives 42, but "42.0" gives
    // nothing, although a stored double 42.0 is accepted below.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok)
            return i;
        return std::nullopt;
    }
    const auto n = toNumber(v);
    // Truncation must change nothing: 3.0 gives 3, while 3.5 becomes 3, differs and is refused.
    if (!n || *n != static_cast<double>(static_cast<long long>(*n)) || *n < INT_MIN || *n > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    return toNumber(read(key));
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QVariant v = read(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Only these exact lower-case words count, so "True" and "1" give nothing, and neither does a
    // stored number 1.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QVariant v = read(key);
    // Numbers and booleans are not turned into text; they count as absent here.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const QVariant v = read(key);
    // A one-element list reads back from an INI file as a plain string.
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QString)
        return v.toStringList();
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &item : v.toList()) {
            // One item that is not text refuses the whole list, rather than returning it with a
            // gap.
            if (item.typeId() != QMetaType::QString)
                return std::nullopt;
            out << item.toString();
        }
        return out;
    }
    return std::nullopt;
}

QVariant MemoryPreferenceStore::read(const QString &key) const
{
    // Looking up with find adds no entry for a missing key, and the invalid QVariant returned has
    // a type that no getter accepts.
    const auto it = m_values.find(key);
    return it == m_values.end() ? QVariant() : it->second;
}

} // namespace taktora
