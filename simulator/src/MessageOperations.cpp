/*
 * Keeps per-account queues of waiting messages in the simulator's DemoData, serves their picture
 * and voice files, and accepts multipart uploads from the phone. Seed messages are loaded from a
 * resource the first time any queue is touched. queueMessage stores a row, and for types 4 and 5 a
 * file entry, under a new sequence-based id, then emits messageQueued unless seeding. popMessages
 * hands back and empties one account's queue with absolute file URLs. serveFile returns stored
 * bytes or draws them from the file name, and receiveUpload checks the session and form before
 * queuing the message for the receiver.
 */
#include "MessageOperations.h"

#include "AspNetJson.h"
#include "DemoGeo.h"
#include "DemoPictures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QUuid>

Q_DECLARE_LOGGING_CATEGORY(lcSimMessages)
Q_LOGGING_CATEGORY(lcSimMessages, "vg.simulator.messages", QtWarningMsg)

namespace {
// Section holding an object from login name to that account's array of waiting rows.
const QString kWaiting = QStringLiteral("WaitingMessages");
// Section from file name to base64 bytes, or to null when the file is drawn from its name on
// request.
const QString kFiles = QStringLiteral("MessageFiles");
// Counter behind the ids, raised before each id is made.
const QString kSequence = QStringLiteral("MessageSequence");
const QString kSeedFile = QStringLiteral(":/simulator/messages.json");
// Namespace for name-based UUIDs: a given sequence number always maps to the same id.
const QUuid kIdNamespace(QStringLiteral("{0b7c1d2e-5a43-4f1e-9d6c-3e2f8a1b7c90}"));
// The seed messages are there from the start: nobody is told of them.
bool g_seeding = false;

// The counter is raised and stored first, so with no section yet the first id comes from 1. The id
// is the upper-case, braceless form of a version-5 UUID over the decimal counter.
QString newId(DemoData &data)
{
    const qint64 sequence = data.section(kSequence).toInteger() + 1;
    data.setSection(kSequence, sequence);
    return QUuid::createUuidV5(kIdNamespace, QString::number(sequence)).toString(QUuid::WithoutBraces).toUpper();
}

// Anything other than the three suffixes, "dat" included, is served as octet-stream.
QByteArray contentTypeOf(const QString &suffix)
{
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg"))
        return "image/jpeg";
    if (suffix == QLatin1String("wav"))
        return "audio/wav";
    return "application/octet-stream";
}

// PNG, JPEG and RIFF/WAVE are recognised by their leading bytes; the WAVE form type sits at offset
// 8, after the RIFF size field. Anything else gets "dat".
QString sniffSuffix(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE")
        return QStringLiteral("wav");
    return QStringLiteral("dat");
}

// The seed comes from the name, so a file name yields the same bytes on every request: PNG as
// 320x240, JPEG as 240x320, any other suffix a voice clip.
QByteArray drawnFile(const QString &name)
{
    const quint32 seed = DemoPictures::seedOf(name);
    if (name.endsWith(QLatin1String(".png")))
        return DemoPictures::scene(seed, 320, 240, DemoPictures::Format::Png);
    if (name.endsWith(QLatin1String(".jpg")))
        return DemoPictures::scene(seed, 240, 320, DemoPictures::Format::Jpeg);
    return DemoPictures::voiceWav(seed);
}

// The position attached to a device warning, in the form of the service's position fixes.
QJsonObject warningPosition(const QJsonObject &seed, qint64 gpsTimeMs)
{
    // Position, speed and Aty come from the seed, missing ones reading as 0; the offset pair is
    // derived from the raw position by DemoGeo, and the other fields are fixed values.
    const double lat = seed.value(QLatin1String("Lat")).toDouble();
    const double lng = seed.value(QLatin1String("Lng")).toDouble();
    return QJsonObject{
        {QStringLiteral("GpsTime"), AspNetJson::date(gpsTimeMs)},
        {QStringLiteral("Serialnumber"), seed.value(QLatin1String("Serialnumber")).toString()},
        {QStringLiteral("LTy"), 1},
        {QStringLiteral("Lat"), lat},
        {QStringLiteral("Lng"), lng},
        {QStringLiteral("OffsetLat"), DemoGeo::offsetLat(lat)},
        {QStringLiteral("OffsetLng"), DemoGeo::offsetLng(lng)},
        {QStringLiteral("Spd"), seed.value(QLatin1String("Spd")).toDouble()},
        {QStringLiteral("Srce"), 1},
        {QStringLiteral("Elect"), 76},
        {QStringLiteral("Signal"), 88},
        {QStringLiteral("State"), 1},
        {QStringLiteral("Aty"), seed.value(QLatin1String("Aty")).toInt()},
        {QStringLiteral("Altit"), 12},
        {QStringLiteral("HDOP"), 0.9},
        {QStringLiteral("Par1"), QString()},
        {QStringLiteral("Par2"), QString()},
        {QStringLiteral("Mil"), 0},
        {QStringLiteral("MCC"), 460},
        {QStringLiteral("MNC"), 0},
        {QStringLiteral("CLID"), QStringLiteral("9763")},
    };
}

// One part of a multipart body: its field name, file name (if any) and bytes.
struct FormPart
{
    // Field name from the name parameter; empty when absent.
    QByteArray name;
    // Empty for plain form fields.
    QByteArray fileName;
    QByteArray data;
};

// Returns the text from after parameter=" up to the next quote; an unterminated value, or no
// match, gives an empty array.
QByteArray dispositionParameter(const QByteArray &headers, const QByteArray &parameter)
{
    const QByteArray key = parameter + "=\"";
    qsizetype from = 0;
    while ((from = headers.indexOf(key, from)) >= 0) {
        // "name" must not match the tail of "filename".
        if (from == 0 || headers.at(from - 1) == ';' || headers.at(from - 1) == ' ') {
            const qsizetype start = from + key.size();
            const qsizetype end = headers.indexOf('"', start);
            return end < 0 ? QByteArray() : headers.mid(start, end - start);
        }
        // Skipping a match that does not follow ';', ' ' or the start means that in
        // `filename="a.jpg"; name="File"` a search for name finds "File".
        from += key.size();
    }
    return {};
}

// Gives nullopt for a content type other than multipart/form-data, a missing or empty boundary, or
// a malformed part, and an empty list for a body holding only the closing delimiter.
std::optional<QList<FormPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.trimmed().startsWith("multipart/form-data") || at < 0)
        return std::nullopt;
    // 9 is the length of "boundary="; the value runs to the next ';', may be quoted, and the
    // quotes are removed.
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype semicolon = boundary.indexOf(';'); semicolon >= 0)
        boundary.truncate(semicolon);
    boundary = boundary.trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return std::nullopt;

    const QByteArray delimiter = "--" + boundary;
    // Any preamble before the first delimiter is skipped.
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    QList<FormPart> parts;
    while (true) {
        position += delimiter.size();
        // After a delimiter, "--" ends the body and CRLF starts a part; anything else makes the
        // form malformed.
        if (body.mid(position, 2) == "--")
            return parts;   // closing delimiter
        if (body.mid(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        // A part's data ends at CRLF plus the next delimiter, so the data may hold bare CRLFs; its
        // header block must end before that point.
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            return std::nullopt;
        const QByteArray headers = body.mid(position, headersEnd - position);
        // The +4 skips the blank line; the data is kept as the raw bytes between headers and the
        // next delimiter.
        parts.append({dispositionParameter(headers, "name"), dispositionParameter(headers, "filename"),
                      body.mid(headersEnd + 4, next - headersEnd - 4)});
        // Steps past the CRLF to the start of the next delimiter, which the loop top then skips.
        position = next + 2;
    }
}
} // namespace

// The lambdas capture the simulator by reference, so it must outlive its registered operations and
// routes.
void MessageOperations::install(ServiceSimulator &simulator)
{
    simulator.addOperation(QStringLiteral("PopManyQueryMessage"),
                           [&simulator](const ServiceSimulator::Call &call) { return popMessages(simulator, call); });
    simulator.addRoute(QString::fromLatin1(kFilePrefix),
                       [&simulator](const RecordedRequest &request) { return serveFile(simulator, request); });
    simulator.addRoute(QString::fromLatin1(kUploadPath),
                       [&simulator](const RecordedRequest &request) { return receiveUpload(simulator, request); });
}

// The waiting section doubles as the seeded flag. It is set to an empty object before the file is
// read, so a missing or unreadable resource is not retried, and the queueMessage calls below
// return from their own ensureSeeded at once instead of seeding again.
void MessageOperations::ensureSeeded(ServiceSimulator &simulator)
{
    DemoData &data = simulator.data();
    if (!data.section(kWaiting).isUndefined())
        return;
    data.setSection(kWaiting, QJsonObject());

    QFile file(kSeedFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSimMessages) << "no seed messages:" << file.errorString();
        return;
    }
    const qint64 now = simulator.nowMs();
    // queueMessage skips messageQueued while this flag is set; the rollback clears it again on
    // leaving the function.
    const QScopedValueRollback seeding(g_seeding, true);
    // A file that does not parse gives an empty array and so no messages.
    const QJsonArray seeds = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Messages")).toArray();
    for (const QJsonValue &entry : seeds) {
        const QJsonObject seed = entry.toObject();
        Message message;
        message.from = seed.value(QLatin1String("From")).toString();
        // A seed without MsgType is a type 3 message.
        message.msgType = seed.value(QLatin1String("MsgType")).toInt(3);
        message.context = seed.value(QLatin1String("Context")).toString();
        message.title = seed.value(QLatin1String("Title")).toString();
        message.desc = seed.value(QLatin1String("Desc")).toString();
        message.contextData = seed.value(QLatin1String("ContextData")).toString();
        message.fileSuffix = seed.value(QLatin1String("File")).toString();
        // AgeMinutes dates the message back: 90 gives now minus 5,400,000 ms; without it the
        // message is dated now.
        const qint64 created = now - qint64(seed.value(QLatin1String("AgeMinutes")).toInt()) * 60000;
        message.createTime = QDateTime::fromMSecsSinceEpoch(created, Qt::UTC);
        // Only seeds with Lat get a position; the others are stored with a null "local".
        if (seed.contains(QLatin1String("Lat")))
            message.local = warningPosition(seed, created);
        queueMessage(simulator, seed.value(QLatin1String("To")).toString(), message);
    }
}

// Seeding runs before the new id is taken, so seed messages get lower sequence numbers than the
// first message queued at run time.
QString MessageOperations::queueMessage(ServiceSimulator &simulator, const QString &loginName, const Message &message)
{
    ensureSeeded(simulator);
    DemoData &data = simulator.data();
    const QString id = newId(data);

    QString url;
    // Only types 4 and 5 carry a file; other types keep an empty Url.
    if (message.msgType == 4 || message.msgType == 5) {
        QString suffix = message.fileSuffix;
        // The suffix is the message's own, else jpg for type 4 or wav for type 5 when there are no
        // bytes, else sniffed from the bytes: PNG bytes under type 4 become "<id>.png".
        if (suffix.isEmpty())
            suffix = message.file.isEmpty() ? (message.msgType == 4 ? QStringLiteral("jpg") : QStringLiteral("wav"))
                                            : sniffSuffix(message.file);
        // The file name starts with the message id, so each message gets its own file entry.
        const QString name = id + u'.' + suffix;
        QJsonObject files = data.section(kFiles).toObject();
        // No bytes: the file is drawn from its name whenever it is asked for.
        files.insert(name, message.file.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                  : QJsonValue(QString::fromLatin1(message.file.toBase64())));
        data.setSection(kFiles, files);
        url = QString::fromLatin1(kFilePrefix) + name;
    }

    // An invalid createTime means the message is dated now.
    const QDateTime created = message.createTime.isValid()
                                  ? message.createTime
                                  : QDateTime::fromMSecsSinceEpoch(simulator.nowMs(), Qt::UTC);
    const QJsonObject row{
        {QStringLiteral("_id"), id},
        {QStringLiteral("From"), message.from},
        {QStringLiteral("To"), loginName},
        {QStringLiteral("MsgType"), message.msgType},
        {QStringLiteral("Url"), url},   // relative here; the answer puts the service root before it
        {QStringLiteral("CreateTime"), AspNetJson::date(created.toMSecsSinceEpoch())},
        {QStringLiteral("Title"), message.title},
        {QStringLiteral("Desc"), message.desc},
        {QStringLiteral("ContextData"), message.contextData},
        {QStringLiteral("Context"), message.context},
        {QStringLiteral("local"), message.local.isObject() ? message.local : QJsonValue(QJsonValue::Null)},
    };
    // The row goes to the end of the receiver's array, created if absent, so a pop returns
    // messages in the order they were queued.
    QJsonObject waiting = data.section(kWaiting).toObject();
    QJsonArray queue = waiting.value(loginName).toArray();
    queue.append(row);
    waiting.insert(loginName, queue);
    data.setSection(kWaiting, waiting);
    // The signal comes after the row is stored, so a listener already finds it in the queue.
    if (!g_seeding)
        Q_EMIT simulator.messageQueued(loginName, id);
    return id;
}

// Shortcut for a text message; title, description and file stay empty.
QString MessageOperations::queueMessage(ServiceSimulator &simulator, const QString &loginName, const QString &from,
                                        int msgType, const QString &context)
{
    Message message;
    message.from = from;
    message.msgType = msgType;
    message.context = context;
    return queueMessage(simulator, loginName, message);
}

// Seeds first, so the count includes seed messages; a login with no queue gives 0.
int MessageOperations::waitingCount(ServiceSimulator &simulator, const QString &loginName)
{
    ensureSeeded(simulator);
    return int(simulator.data().section(kWaiting).toObject().value(loginName).toArray().size());
}

// take removes the caller's whole queue, so a second call returns total 0 until new messages are
// queued.
QJsonValue MessageOperations::popMessages(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    ensureSeeded(simulator);
    QJsonObject waiting = simulator.data().section(kWaiting).toObject();
    const QJsonArray queue = waiting.take(call.loginName).toArray();
    simulator.data().setSection(kWaiting, waiting);

    // The root goes before the relative Url only in the answer, so rows hold no service address
    // while waiting.
    const QString root = simulator.root().toString();
    QJsonArray rows;
    for (const QJsonValue &entry : queue) {
        QJsonObject row = entry.toObject();
        const QString url = row.value(QLatin1String("Url")).toString();
        if (!url.isEmpty())
            row.insert(QStringLiteral("Url"), root + url);
        rows.append(row);
    }
    return QJsonObject{{QStringLiteral("total"), qint64(rows.size())}, {QStringLiteral("rows"), rows}};
}

namespace {
// A missing session is answered with status 500 and a Message body.
SimAnswer authenticationFailed()
{
    return SimAnswer::json(500, QJsonObject{{QStringLiteral("Message"), QStringLiteral("Authentication failed.")}});
}
} // namespace

// A request without a session account is refused before any file lookup.
SimAnswer MessageOperations::serveFile(ServiceSimulator &simulator, const RecordedRequest &request)
{
    if (simulator.sessionAccount(request).isEmpty())
        return authenticationFailed();
    QStringView path(request.path);
    while (path.startsWith(u'/'))
        path = path.mid(1);
    // The first kFilePrefix-length characters are cut off after leading slashes are stripped; the
    // rest is the stored file name.
    const QString name = path.mid(qsizetype(qstrlen(kFilePrefix))).toString();
    const QJsonObject files = simulator.data().section(kFiles).toObject();
    const auto found = files.constFind(name);
    if (name.isEmpty() || found == files.constEnd())
        return SimAnswer::text(404, "text/plain; charset=utf-8", "not found");

    // The text after the last dot picks the media type.
    const QString suffix = name.section(u'.', -1);
    // A string entry holds base64 bytes of an upload; a null entry is drawn from the name.
    const QByteArray bytes = found->isString() ? QByteArray::fromBase64(found->toString().toLatin1()) : drawnFile(name);
    return SimAnswer::text(200, contentTypeOf(suffix), bytes);
}

SimAnswer MessageOperations::receiveUpload(ServiceSimulator &simulator, const RecordedRequest &request)
{
    // Checks run in this order: method (405), form (400), receiver (400), session (500), sender
    // (403), type (400), file (400).
    if (request.method != "POST")
        return SimAnswer::text(405, "text/plain; charset=utf-8", "POST only");
    const std::optional<QList<FormPart>> parts = parseMultipart(request.header("Content-Type"), request.body);
    if (!parts)
        return SimAnswer::text(400, "text/plain; charset=utf-8", "not a multipart form");

    // A part named File is the attachment; for File and for every other name, the last part of a
    // name wins.
    QHash<QByteArray, QByteArray> fields;
    QByteArray file;
    for (const FormPart &part : *parts) {
        if (part.name == "File")
            file = part.data;
        else
            fields.insert(part.name, part.data);
    }
    const QString to = QString::fromUtf8(fields.value("To"));
    // An empty or unknown To is refused before the session is checked.
    if (!simulator.data().account(to))
        return SimAnswer::text(400, "text/plain; charset=utf-8", "unknown receiver");

    // The sender is the session's account: nobody sends in another account's name.
    const QString session = simulator.sessionAccount(request);
    if (session.isEmpty())
        return authenticationFailed();
    Message message;
    message.from = QString::fromUtf8(fields.value("From"));
    if (message.from != session)
        return SimAnswer::text(403, "text/plain; charset=utf-8", "the sender is not the session's account");
    // The type is trimmed and parsed; a value that does not parse reads as 0 and is refused.
    message.msgType = fields.value("MsgType").trimmed().toInt();
    if (message.msgType < 1 || message.msgType > 5)
        return SimAnswer::text(400, "text/plain; charset=utf-8", "unknown message type");
    // The phone sends "(null)" as the text of a picture or voice message.
    if (message.msgType <= 3)
        message.context = QString::fromUtf8(fields.value("Context"));
    // Types 4 and 5 need a non-empty File part; their text field is dropped.
    if (message.msgType >= 4) {
        if (file.isEmpty())
            return SimAnswer::text(400, "text/plain; charset=utf-8", "no file");
        message.file = file;
    }
    const QString id = queueMessage(simulator, to, message);
    // The new message id is answered under "d".
    return SimAnswer::json(200, QJsonObject{{QStringLiteral("d"), id}});
}
