/*
 * Holds the fixed table behind the parameter sheet and turns one car record into the text of one
 * value label. segments() builds four segments in the Basic, Comprehensive, Body, Engine order of
 * the Index enum. Each row pairs a caption's object name and string-table key with a pointer to
 * the CarData member it shows. valueText finds a row by segment and 1-based tag and reads that
 * member of the given record through the pointer. The screen builds its labels from this same
 * table, so the order of rows here decides which tag each label carries.
 */
#include "VehicleModelSheet.h"

#include "HelperSettings.h"

namespace VehicleModelSheet {

namespace {

// Stores a pointer to a CarData member, not a value, so the table holds no car data and can serve
// any record.
Row row(const char *name, const char *key, Field field)
{
    return {QString::fromLatin1(name), QString::fromLatin1(key), field};
}

} // namespace

const QList<Segment> &segments()
{
    // A function-local static is built on the first call, and every later call returns the same
    // list, so references into it stay valid. The first two Basic rows must stay the series and
    // the brand name, because valueText treats Basic tags 1 and 2 apart from the rest.
    static const QList<Segment> list{
        {QStringLiteral("basicView"),
         QStringLiteral("basic_parameters"),
         {
             row("chexing", "car_model", &CarData::carSeriesName),
             row("pinpaimingcheng", "brand_name", &CarData::brandName),
             row("cheshenchicun", "car_size", &CarData::s1),
             row("cheshenjiegou", "car_structure", &CarData::s2),
             row("qudongfangshi", "drive_mode", &CarData::s3),
             row("zhengbeizhiliang", "kerb_mass", &CarData::s4),
             row("fadongji", "engine", &CarData::s5),
             row("zhengchezhibao", "vehicle_warranty", &CarData::s6),
             row("biansuxiang", "gearbox", &CarData::s7),
             row("gongxinyouhao", "letter_cloth_consumption", &CarData::s8),
         }},
        {QStringLiteral("synView"),
         QStringLiteral("comprehensive_parameters"),
         {
             row("chexingmingcheng", "car_mode_name", &CarData::a01),
             row("changshang", "manufacturers", &CarData::a03),
             row("changkuangao", "length_width_height", &CarData::a05),
             row("zuigaochesu", "max_speed", &CarData::a06),
             row("guanfangjiasu", "official_acceleration", &CarData::a07),
             row("shicejiasu", "measured_acceleration", &CarData::a08),
             row("shicezhidong", "measured_brake", &CarData::a09),
             row("shiceyouhao", "measured_fuel_consumption", &CarData::a10),
             row("fadongji1", "engine", &CarData::a11),
             row("biansuxiang1", "gearbox", &CarData::a12),
             row("cheshenjiegou1", "car_structure", &CarData::a13),
             row("gongxinbuzongheyouhao", "tmoiaitifc", &CarData::a14),
             row("zhengchezhibao1", "vehicle_warranty", &CarData::a15),
         }},
        {QStringLiteral("bodyView"),
         QStringLiteral("body_parameters"),
         {
             row("zhouju", "wheelbase", &CarData::a19),
             row("qianlunju", "front_track", &CarData::a20),
             row("houlunju", "rear_track", &CarData::a21),
             row("zuixiaolidijianxi", "min_ground_clearance", &CarData::a22),
             row("zhengbeizhiliang1", "service_quality", &CarData::a23),
             row("cheshenjiegou2", "car_structure", &CarData::a24),
             row("chemenshu", "door_num", &CarData::a25),
             row("zuoweishu", "seat_num", &CarData::a26),
             row("youxiangrongji", "fuel_tank_capacity", &CarData::a27),
             row("xinglixiangrongji", "luggage_com_vol", &CarData::a28),
         }},
        {QStringLiteral("engineView"),
         QStringLiteral("engine_parameters"),
         {
             row("fadongjixinghao", "engine_type", &CarData::a29),
             row("jinqixingshi", "intake_form", &CarData::a32),
             row("qigangpailiexingshi", "cylinder_arrangement", &CarData::a33),
             row("qigangshu", "cylinders_num", &CarData::a34),
             row("meigangqimenshu", "each_gate_num", &CarData::a35),
             row("yasuobi", "compression_ratio", &CarData::a36),
             row("peiqijigou", "gas_distribution_mechanism", &CarData::a37),
             row("gangjing", "bore", &CarData::a38),
             row("xingcheng", "travel", &CarData::a39),
             row("zuidamali", "max_horsepower", &CarData::a40),
             row("zuidagonglv", "max_power", &CarData::a41),
             row("zuidagonglvzhuansu", "max_power_speed", &CarData::a42),
             row("zuidaniuju", "max_torque", &CarData::a43),
             row("zuidaniujuzhuansu", "max_torque_speed", &CarData::a44),
             row("fadongjiteyoujishu", "engine_specific_technology", &CarData::a45),
             row("ranliaoxingshi", "fuel_form", &CarData::a46),
             row("ranyoubiaohao", "fuel_key", &CarData::a47),
             row("gongyoufangshi", "supply_mode", &CarData::a48),
             row("qigangcailiao", "cylinder_head_material", &CarData::a49),
             row("gangticailiao", "cylinder_meterisl", &CarData::a50),
             row("huanbaobiaozhun", "environmental_standards", &CarData::a51),
         }},
    };
    return list;
}

QString valueText(const CarData &car, int segment, int tag)
{
    // A segment outside 0 to 3, such as -1 or 4, gives the empty text rather than "-".
    if (segment < 0 || segment >= segments().size())
        return {};
    const QList<Row> &rows = segments().at(segment).rows;
    // Tags count from 1: tag 1 reads rows[0], while tag 0 or one past the end (11 in Basic, which
    // has 10 rows) gives the empty text.
    if (tag < 1 || tag > rows.size())
        return {};
    // Applies the member pointer to car with .*, and the reference binds to the record's own
    // optional member.
    const std::optional<QString> &value = car.*(rows.at(tag - 1).field);
    // Series and brand name are shown as stored: a missing name becomes the empty text, and a
    // blank one stays blank, never "-".
    if (segment == Basic && tag <= 2)
        return value.value_or(QString());
    // Any other field is shown as is when Helper::isNOTStringNullOrWhitespace accepts it, and as
    // "-" otherwise.
    return Helper::isNOTStringNullOrWhitespace(value) ? *value : QStringLiteral("-");
}

} // namespace VehicleModelSheet
