#pragma once

#include "HelperSettings.h"
#include "ValueKinds.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one place that ties a record's fields to the service's member spellings and value kinds.
// A reader fills a record from a table; tests read the same table.
template<typename Record>
class RecordFields
{
public:
    using DateReader = std::optional<QDateTime> (*)(const QString &);
    using Assign = std::function<void(Record &, const QJsonValue &)>;

    struct Field
    {
        QString member;
        Assign assign;
    };

    RecordFields &text(const char *member, QJsonValue Record::*field)
    {
        return add(member, [field](Record &r, const QJsonValue &v) { r.*field = ValueKinds::textNumber(v); });
    }
    RecordFields &integer(const char *member, int Record::*field)
    {
        return add(member, [field](Record &r, const QJsonValue &v) { r.*field = ValueKinds::integer(v); });
    }
    RecordFields &real(const char *member, double Record::*field)
    {
        return add(member, [field](Record &r, const QJsonValue &v) { r.*field = ValueKinds::real(v); });
    }
    RecordFields &boolean(const char *member, bool Record::*field)
    {
        return add(member, [field](Record &r, const QJsonValue &v) { r.*field = ValueKinds::boolean(v); });
    }
    RecordFields &date(const char *member, std::optional<QDateTime> Record::*field, DateReader reader)
    {
        return add(member, [field, reader](Record &r, const QJsonValue &v) {
            r.*field = v.isString() ? reader(v.toString()) : std::nullopt;
        });
    }
    // A text through the blank test: none when absent, null or only spaces and tabs; numbers and other
    // kinds as they came.
    RecordFields &nonBlankText(const char *member, QJsonValue Record::*field)
    {
        return add(member, [field](Record &r, const QJsonValue &v) {
            if (!v.isString())
                r.*field = ValueKinds::textNumber(v);
            else
                r.*field = Helper::isNotNullString(v.toString()) ? v : QJsonValue(QJsonValue::Null);
        });
    }
    // Any other kind: the caller says how the member's value becomes the field.
    RecordFields &custom(const char *member, Assign assign) { return add(member, std::move(assign)); }

    void fill(Record &record, const QJsonObject &object) const
    {
        for (const Field &field : m_fields)
            field.assign(record, object.value(field.member));
    }

    Record read(const QJsonObject &object) const
    {
        Record record{};
        fill(record, object);
        return record;
    }

    QStringList members() const
    {
        QStringList names;
        for (const Field &field : m_fields)
            names.append(field.member);
        return names;
    }

private:
    RecordFields &add(const char *member, Assign assign)
    {
        m_fields.append({QString::fromLatin1(member), std::move(assign)});
        return *this;
    }

    QList<Field> m_fields;
};
