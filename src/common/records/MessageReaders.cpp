#include "MessageReaders.h"

#include "HelperSettings.h"
#include "ServiceAnswer.h"
#include "ServiceDates.h"

#include <QJsonArray>

namespace {

// Always a text: the empty one when the member is absent, null or empty (a text of spaces stays).
RecordFields<UserMessageQuery> &alwaysText(RecordFields<UserMessageQuery> &fields, const char *member,
                                           QJsonValue UserMessageQuery::*field)
{
    return fields.custom(member, [field](UserMessageQuery &m, const QJsonValue &v) {
        m.*field = Helper::isNOTStringNullOrWhitespace(v) ? v : QJsonValue(QString());
    });
}

} // namespace

namespace MessageFields {

const RecordFields<Lo_Location> &messageLocation()
{
    using L = Lo_Location;
    static const auto fields = [] {
        RecordFields<L> f;
        f.date("GpsTime", &L::GpsTime, Tool::getDateFromStringSince1970);
        f.nonBlankText("Serialnumber", &L::Serialnumber);
        f.integer("LTy", &L::LTy)
            .text("Lat", &L::Lat)
            .text("Lng", &L::Lng)
            .real("OffsetLat", &L::OffsetLat)
            .real("OffsetLng", &L::OffsetLng)
            .text("Spd", &L::Spd)
            .text("Srce", &L::Srce)
            .integer("Elect", &L::Elect)
            .integer("Signal", &L::Signal)
            .integer("State", &L::State)
            .integer("Aty", &L::Aty)
            .text("Altit", &L::Altit)
            .text("HDOP", &L::HDOP);
        f.nonBlankText("Par1", &L::Par1);
        f.nonBlankText("Par2", &L::Par2);
        f.text("Mil", &L::Mil).integer("MCC", &L::MCC).integer("MNC", &L::MNC);
        f.nonBlankText("CLID", &L::CLID);
        return f;
    }();
    return fields;
}

const RecordFields<UserMessageQuery> &userMessageQuery()
{
    using M = UserMessageQuery;
    static const auto fields = [] {
        RecordFields<M> f;
        f.text("_id", &M::id_).text("From", &M::from).text("To", &M::to).text("MsgType", &M::msgType);
        f.nonBlankText("Url", &M::url);
        f.date("CreateTime", &M::createTime, Tool::getDateFromStringSince1970);
        alwaysText(f, "Title", &M::title);
        alwaysText(f, "Desc", &M::desc);
        alwaysText(f, "ContextData", &M::contextData);
        alwaysText(f, "Context", &M::context);
        // A position of another kind than an object counts as absent.
        f.custom("local", [](M &m, const QJsonValue &v) {
            if (v.isObject())
                m.local = messageLocation().read(v.toObject());
            else
                m.local.reset();
        });
        return f;
    }();
    return fields;
}

} // namespace MessageFields

namespace Tool {

std::optional<QList<UserMessageQuery>> readUserMessageQueryFromJson(const QString &text)
{
    const QJsonObject d = ServiceAnswer::d(text).toObject();
    // "total" only decides whether there is anything at all; the list is "rows" as it stands.
    if (ValueKinds::integer(d.value(QLatin1String("total"))) == 0)
        return std::nullopt;
    const QJsonArray rows = d.value(QLatin1String("rows")).toArray();
    QList<UserMessageQuery> messages;
    messages.reserve(rows.size());
    for (const QJsonValue &row : rows) {
        // An element that is no object carries no message; storing it would make a conversation
        // without a peer.
        if (!row.isObject())
            continue;
        UserMessageQuery message = MessageFields::userMessageQuery().read(row.toObject());
        message.fromIconName = QString::fromLatin1(MessageFields::kIconName);
        message.toIconName = message.fromIconName;
        messages.append(std::move(message));
    }
    return messages;
}

} // namespace Tool
