// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <climits>
#include <map>
#include <optional>

namespace taktora {

// The per-user key-value preference store. Getters return nothing when the key is absent or
// holds a value that cannot be read as the asked type, so callers fall back to their defaults.
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<int> getInt(const QString &key) const;
    virtual std::optional<double> getDouble(const QString &key) const;
    virtual std::optional<bool> getBool(const QString &key) const;
    virtual std::optional<QString> getString(const QString &key) const;
    virtual std::optional<QStringList> getStringList(const QString &key) const;

    void setInt(const QString &key, int value) { write(key, value); }
    void setDouble(const QString &key, double value) { write(key, value); }
    void setBool(const QString &key, bool value) { write(key, value); }
    void setString(const QString &key, const QString &value) { write(key, value); }
    void setStringList(const QString &key, const QStringList &value) { write(key, value); }

    virtual bool contains(const QString &key) const = 0;
    virtual void remove(const QString &key) = 0;
    virtual void clear() = 0;
    // Pushes written values to permanent storage; called after a batch of writes.
    virtual void sync() {}

protected:
    virtual QVariant read(const QString &key) const = 0;
    virtual void write(const QString &key, const QVariant &value) = 0;
};

// Keeps values in memory only: the fallback when the platform store cannot start, and the
// store of tests.
class MemoryPreferenceStore : public PreferenceStore
{
public:
    bool contains(const QString &key) const override { return m_values.count(key) > 0; }
    void remove(const QString &key) override { m_values.erase(key); }
    void clear() override { m_values.clear(); }
    // Stores a raw value of any type, as a corrupted or foreign store might hold it.
    void setRaw(const QString &key, const QVariant &value) { m_values[key] = value; }
    QVariant raw(const QString &key) const { return read(key); }

protected:
    QVariant read(const QString &key) const override;
    void write(const QString &key, const QVariant &value) override { m_values[key] = value; }

private:
    std::map<QString, QVariant> m_values;
};

} // namespace taktora
