// Feeds arbitrary bytes to every answer reader: none may crash, hang or read out of bounds.
#include "AccountReaders.h"
#include "BannerReaders.h"
#include "DeviceListReaders.h"
#include "DeviceReaders.h"
#include "MessageReaders.h"
#include "ObdReaders.h"
#include "ReportReaders.h"
#include "RoutePoints.h"
#include "ServiceDates.h"
#include "SimHistoryReaders.h"
#include "SpeedCameraReaders.h"
#include "TextAnswerReaders.h"
#include "TraceReader.h"
#include "ValueKinds.h"
#include "VehicleModelReaders.h"

#include <QJsonDocument>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Entry point called with each fuzzer input. It always returns 0 and discards every reader's
// result, since only crashes, hangs and out-of-bounds reads count as failures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes are wrapped exactly as given. fromUtf8 replaces invalid sequences, so the text
    // readers see both well-formed and damaged text, while the byte readers get the raw input.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    Tool::readLoginResultFromJson(text);
    Tool::readUserList2FromJson(text);
    Tool::readUserInfoFromJson(text);
    Tool::readUserListFromJson(text);
    Tool::readRemoteImagesFromJson(text);
    Tool::readTopboardsFromJson(text);
    Tool::readDeviceListFromJson(text);
    Tool::readLocationArrayFromJson(text);
    Tool::readDeviceDetailFromJson(text);
    Tool::readUserMessageQueryFromJson(text);
    Tool::readRepAlarmInfoFromJson(text);
    Tool::readDriveRecordFromJson(text);
    Tool::readRepOBDMilFromJson(text);
    Tool::readGetKVD913KVD913RespDataFromJson(text);
    Tool::readMobileCartHistoryFromJson(text);
    Tool::readEDogDataFromJson(text);
    Tool::readFanToJianFrom(text);
    Tool::readCarDataFromJson(text);
    Tool::readBrandListFromJson(text);

    // The track text: every entry, both the text and the byte paths.
    if (const auto entries = Tool::readLocationsFromJson(bytes)) {
        for (qsizetype i = 0; i < entries->size(); ++i) {
            entries->coordinate(i);
            Tool::getCoordsFromString(entries->text(i));
        }
    }
    Tool::readTraceCoordinatesFromJson(bytes);
    Tool::getCoordsFromString(text);
    Tool::getCoordsFromString(bytes);

    // Readers of one decoded value, and the route-step polylines.
    const QJsonValue value = QJsonDocument::fromJson(bytes).object().value(QLatin1String("d"));
    Tool::readLo_LocationFromObj(value);
    Tool::readOBDInfoFromObj(value);
    // Splitting on newlines gives the points reader one string per input line.
    Tool::readPointsFromArray(text.split(QLatin1Char('\n')));

    Tool::getDateFromStringSince1970(text);
    Helper::getDateString(text);
    // Wrapping the text as a JSON string exercises the integer and real readers on string values.
    ValueKinds::integer(QJsonValue(text));
    ValueKinds::real(QJsonValue(text));
    return 0;
}
