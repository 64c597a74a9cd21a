/*
 * Serves the vehicle catalogue. install creates one Catalogue and shares it with every handler
 * through a shared pointer; the Catalogue reads the JSON resource on the first call of any
 * accessor and indexes each model by Id together with its series and brand. The list operations
 * walk brand → series → model and answer text with fields joined by "," and rows by ";".
 * GetCarData finds one model and builds a sheet from its catalogue figures plus a seed from its
 * id. The logo route checks a name against the catalogue's logos and draws a picture seeded by
 * that name.
 */
#include "VehicleModelOperations.h"

#include "AspNetJson.h"
#include "DemoPictures.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringList>

#include <memory>

// Only warnings and above are shown unless the logging rules enable more.
Q_DECLARE_LOGGING_CATEGORY(lcSimVehicles)
Q_LOGGING_CATEGORY(lcSimVehicles, "vg.simulator.vehicles", QtWarningMsg)

namespace {
// A Qt resource path, built into the program.
const QString kCatalogueFile = QStringLiteral(":/simulator/vehicles.json");

// Keeps a model with its series and brand so sheet() can read fields from all three levels.
struct Model
{
    QJsonObject model;
    QJsonObject series;
    QJsonObject brand;
};

// The tree, read on first use.
class Catalogue
{
public:
    const QJsonArray &brands()
    {
        load();
        return m_brands;
    }
    // nullopt when the id is unknown, including when the catalogue failed to load.
    std::optional<Model> model(const QString &id)
    {
        load();
        const auto found = m_models.constFind(id);
        return found == m_models.cend() ? std::nullopt : std::optional<Model>(*found);
    }
    // Exact match against the collected logo names, searched linearly.
    bool hasLogo(const QString &name)
    {
        load();
        return m_logos.contains(name);
    }

private:
    void load()
    {
        if (m_loaded)
            return;
        // Set before the file is opened, so a missing or broken file is tried once and every later
        // call sees an empty catalogue.
        m_loaded = true;
        QFile file(kCatalogueFile);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcSimVehicles) << "no vehicle models:" << file.errorString();
            return;
        }
        // Invalid JSON or a missing "Brands" member yields an empty array, i.e. no brands.
        m_brands = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Brands")).toArray();
        for (const QJsonValue &brand : std::as_const(m_brands)) {
            // A brand without "Logo" adds an empty name.
            m_logos.append(brand[QLatin1String("Logo")].toString());
            for (const QJsonValue &series : brand[QLatin1String("Series")].toArray()) {
                // A repeated Id replaces the earlier model.
                for (const QJsonValue &model : series[QLatin1String("Models")].toArray())
                    m_models.insert(model[QLatin1String("Id")].toString(),
                                    {model.toObject(), series.toObject(), brand.toObject()});
            }
        }
    }

    bool m_loaded = false;
    QJsonArray m_brands;
    // Keyed by model Id.
    QHash<QString, Model> m_models;
    QStringList m_logos;
};

// Neither separator of the list texts may occur inside a field.
QString field(const QJsonValue &value)
{
    // Separators become spaces: "1.6T, Sport" gives "1.6T  Sport", so the row and field counts
    // survive.
    QString text = AspNetJson::toText(value);
    text.replace(u',', u' ').replace(u';', u' ');
    return text;
}

// No rows give an empty string.
QString rowsText(const QList<QStringList> &rows)
{
    QStringList joined;
    for (const QStringList &row : rows)
        joined.append(row.join(u','));
    return joined.join(u';');
}

QJsonValue brandList(Catalogue &catalogue)
{
    QList<QStringList> rows;
    for (const QJsonValue &brand : catalogue.brands())
        rows.append({field(brand[QLatin1String("Name")]), field(brand[QLatin1String("Id")]),
                     field(brand[QLatin1String("Logo")])});
    return rowsText(rows);
}

// Series come from every brand whose name matches exactly; an unknown name gives empty text.
QJsonValue seriesList(Catalogue &catalogue, const ServiceSimulator::Call &call)
{
    const QString brandName = AspNetJson::toText(call.body().value(QLatin1String("BrandName")));
    QList<QStringList> rows;
    for (const QJsonValue &brand : catalogue.brands()) {
        if (brand[QLatin1String("Name")].toString() != brandName)
            continue;
        for (const QJsonValue &series : brand[QLatin1String("Series")].toArray())
            rows.append({field(series[QLatin1String("Name")]), field(series[QLatin1String("Id")])});
    }
    return rowsText(rows);
}

QJsonValue modelList(Catalogue &catalogue, const ServiceSimulator::Call &call)
{
    // Here the name sits inside the "opt" object, not at the top of the body. Matching series from
    // all brands are listed together.
    const QJsonObject opt = call.body().value(QLatin1String("opt")).toObject();
    const QString seriesName = AspNetJson::toText(opt.value(QLatin1String("CarSeriesName")));
    QList<QStringList> rows;
    for (const QJsonValue &brand : catalogue.brands()) {
        for (const QJsonValue &series : brand[QLatin1String("Series")].toArray()) {
            if (series[QLatin1String("Name")].toString() != seriesName)
                continue;
            // Model rows put Id before Name, the reverse of the brand and series rows.
            for (const QJsonValue &model : series[QLatin1String("Models")].toArray())
                rows.append({field(model[QLatin1String("Id")]), field(model[QLatin1String("Name")])});
        }
    }
    return rowsText(rows);
}

// numbered('A', 7, 2) gives "A07"; numbered('T', 5, 3) gives "T005".
QString numbered(char letter, int n, int digits)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(n, digits, 10, QLatin1Char('0'));
}

// The sheet of one model: identity members, then the numbered parameters made from the few figures of
// the catalogue and a seed, so every model reads plausibly and differently.
QJsonObject sheet(const Model &m)
{
    const QString id = m.model[QLatin1String("Id")].toString();
    const quint32 seed = DemoPictures::seedOf(id);
    // A model without "Litres" counts as 1.6 L; without "Seats", as 5 seats.
    const double litres = m.model[QLatin1String("Litres")].toDouble(1.6);
    const bool turbo = m.model[QLatin1String("Turbo")].toBool();
    const bool diesel = m.model[QLatin1String("Diesel")].toBool();
    const QString body = m.series[QLatin1String("Body")].toString();
    const QString modelName = m.model[QLatin1String("Name")].toString();
    // Gearbox and drive are read from words in the model's name.
    const bool automatic = modelName.contains(QLatin1String("Automatic"));
    const bool fourWheel = modelName.contains(QLatin1String("4WD"));
    const int seats = m.model[QLatin1String("Seats")].toInt(5);
    const int doors = body == QLatin1String("Hatchback") ? 5 : 4;
    // For 2.0 L this is 3600 + 1400 plus 0 to 199 from the seed. Different bit ranges of the seed
    // vary each figure separately.
    const int length = 3600 + int(litres * 700) + int(seed % 200);
    const int width = 1650 + int(litres * 60) + int((seed >> 4) % 60);
    const int height = body == QLatin1String("SUV") || body == QLatin1String("MPV") ? 1700 + int((seed >> 8) % 80)
                                                                                    : 1450 + int((seed >> 8) % 60);
    // A 2.0 L turbo gets 150 to 157 kW; kw × 1.36 gives the horsepower used below, 204 for 150 kW.
    const int kw = int(litres * (turbo ? 75 : 58)) + int((seed >> 12) % 8);
    const int nm = int(litres * (turbo ? 160 : 95)) + int((seed >> 16) % 20);
    const int mass = 950 + int(litres * 260) + int((seed >> 5) % 100);
    const double consumption = 4.5 + litres * 1.6 + (diesel ? -0.8 : 0.0);
    // Engines below 1.3 L get three cylinders.
    const int cylinders = litres < 1.3 ? 3 : 4;
    const QString gearbox = automatic ? QStringLiteral("6-speed automatic") : QStringLiteral("5-speed manual");
    const QString drive = fourWheel ? QStringLiteral("Four-wheel drive") : QStringLiteral("Front-wheel drive");
    // For 2.0 L turbo, 4 cylinders and 150 kW this reads "2.0LT L4 204 hp".
    const QString engine = QStringLiteral("%1L%2 L%3 %4 hp")
                               .arg(QString::number(litres, 'f', 1), turbo ? QStringLiteral("T") : QString(),
                                    QString::number(cylinders), QString::number(int(kw * 1.36)));
    const QString size = QStringLiteral("%1x%2x%3").arg(length).arg(width).arg(height);
    const QString structure = QStringLiteral("%1-door %2-seat %3").arg(doors).arg(seats).arg(body);
    const QString warranty = QStringLiteral("3 years or 100000 km");

    QJsonObject d{
        {QStringLiteral("BrandName"), m.brand[QLatin1String("Name")].toString()},
        {QStringLiteral("BrandId"), m.brand[QLatin1String("Id")].toString()},
        {QStringLiteral("BrandLogo"), m.brand[QLatin1String("Logo")].toString()},
        {QStringLiteral("LowBrandName"), m.brand[QLatin1String("Maker")].toString()},
        {QStringLiteral("LowBrandId"), m.brand[QLatin1String("MakerId")].toString()},
        {QStringLiteral("CarSeriesName"), m.series[QLatin1String("Name")].toString()},
        {QStringLiteral("CarSeriesId"), m.series[QLatin1String("Id")].toString()},
        {QStringLiteral("Year"), m.model[QLatin1String("Year")].toString()},
        {QStringLiteral("CarTypeName"), modelName},
        {QStringLiteral("Price"), m.model[QLatin1String("Price")].toString()},
        {QStringLiteral("Pic"), QString()},
        {QStringLiteral("KYouHao"), QString::number(consumption, 'f', 1)},
    };
    const QStringList basic{size, structure, drive, QString::number(mass), engine, warranty, gearbox,
                            QString::number(consumption, 'f', 1)};
    // S1 to S8 take the basic figures in order; S9 is empty because basic has eight entries.
    for (int n = 1; n <= 9; ++n)
        d.insert(QStringLiteral("S%1").arg(n), n <= basic.size() ? basic.at(n - 1) : QString());

    // Numbers 16 to 18 and 52 to 70 are absent and become "-" in the loop below.
    QHash<int, QString> a{
        {1, modelName},
        {2, m.model[QLatin1String("Price")].toString()},
        {3, m.brand[QLatin1String("Maker")].toString()},
        {4, body},
        {5, size},
        {6, QString::number(150 + kw / 2)},
        {7, QString::number(16.0 - litres * (turbo ? 2.6 : 1.9), 'f', 1)},
        {8, QString::number(16.5 - litres * (turbo ? 2.5 : 1.8), 'f', 1)},
        {9, QString::number(40.0 + (seed % 40) / 10.0, 'f', 1)},
        {10, QString::number(consumption + 1.3, 'f', 1)},
        {11, engine},
        {12, gearbox},
        {13, structure},
        {14, QString::number(consumption, 'f', 1)},
        {15, warranty},
        {19, QString::number(2450 + int(litres * 120))},
        {20, QString::number(1460 + int((seed >> 3) % 80))},
        {21, QString::number(1450 + int((seed >> 6) % 80))},
        {22, QString::number(body == QLatin1String("SUV") ? 200 : 130)},
        {23, QString::number(mass)},
        {24, structure},
        {25, QString::number(doors)},
        {26, QString::number(seats)},
        {27, QString::number(40 + int(litres * 12))},
        {28, QString::number(300 + int((seed >> 10) % 250))},
        {29, QStringLiteral("E%1%2").arg(int(litres * 10)).arg(turbo ? QStringLiteral("T") : QStringLiteral("A"))},
        {30, QString::number(int(litres * 1000) - 2)},
        {31, QString::number(litres, 'f', 1)},
        {32, turbo ? QStringLiteral("Turbocharged") : QStringLiteral("Naturally aspirated")},
        {33, QStringLiteral("L")},
        {34, QString::number(cylinders)},
        {35, QStringLiteral("4")},
        {36, diesel ? QStringLiteral("16.5") : QStringLiteral("10.5")},
        {37, QStringLiteral("DOHC")},
        {38, QString::number(72 + int(litres * 4))},
        {39, QString::number(80 + int(litres * 3))},
        {40, QString::number(int(kw * 1.36))},
        {41, QString::number(kw)},
        {42, QStringLiteral("6000")},
        {43, QString::number(nm)},
        {44, turbo ? QStringLiteral("1750-4500") : QStringLiteral("4000")},
        {45, turbo ? QStringLiteral("Direct injection") : QStringLiteral("VVT")},
        {46, diesel ? QStringLiteral("Diesel") : QStringLiteral("Petrol")},
        {47, diesel ? QStringLiteral("0#") : QStringLiteral("93#")},
        {48, diesel ? QStringLiteral("Common rail") : QStringLiteral("Multi-point injection")},
        {49, QStringLiteral("Aluminium")},
        {50, litres >= 2.0 ? QStringLiteral("Cast iron") : QStringLiteral("Aluminium")},
        {51, QStringLiteral("Euro V")},
    };
    for (int n = 1; n <= 70; ++n)
        d.insert(numbered('A', n, 2), a.value(n, QStringLiteral("-")));
    for (int n = 1; n <= 110; ++n)
        d.insert(numbered('T', n, 3), QString::number((seed >> (n % 24)) % 2));
    // K05A and K05B are left out; the others are 30 + 5n and 60 + 5n, e.g. K03A = 45 and K03B =
    // 75.
    for (int n = 1; n <= 9; ++n) {
        if (n == 5)
            continue;
        d.insert(numbered('K', n, 2) + u'A', QString::number(30 + n * 5));
        d.insert(numbered('K', n, 2) + u'B', QString::number(60 + n * 5));
    }
    return d;
}

QJsonValue carData(Catalogue &catalogue, const ServiceSimulator::Call &call)
{
    // An unknown "_id" answers null.
    const std::optional<Model> model = catalogue.model(AspNetJson::toText(call.body().value(QLatin1String("_id"))));
    if (!model)
        return QJsonValue::Null;
    return sheet(*model);
}

SimAnswer logo(Catalogue &catalogue, const RecordedRequest &request)
{
    // Leading slashes are stripped before the prefix is cut, so "/images/CarBrand/x.png" gives the
    // name "x.png".
    QStringView path(request.path);
    while (path.startsWith(u'/'))
        path = path.mid(1);
    const QString name = path.mid(qsizetype(qstrlen(VehicleModelOperations::kLogoPrefix))).toString();
    if (!catalogue.hasLogo(name))
        return SimAnswer::text(404, "text/plain; charset=utf-8", "not found");
    // The picture is seeded by the name, so one name always gets the same logo.
    return SimAnswer::text(200, "image/png", DemoPictures::brandLogo(DemoPictures::seedOf(name)));
}
} // namespace

void VehicleModelOperations::install(ServiceSimulator &simulator)
{
    // One shared catalogue means the file is read at most once for all these operations.
    auto catalogue = std::make_shared<Catalogue>();
    simulator.addOperation(QStringLiteral("SearchCarBrandList"),
                           [catalogue](const ServiceSimulator::Call &) { return brandList(*catalogue); });
    simulator.addOperation(QStringLiteral("SearchAllCarCarSeriesList"),
                           [catalogue](const ServiceSimulator::Call &call) { return seriesList(*catalogue, call); });
    simulator.addOperation(QStringLiteral("SearchCarDataStr"),
                           [catalogue](const ServiceSimulator::Call &call) { return modelList(*catalogue, call); });
    simulator.addOperation(QStringLiteral("GetCarData"),
                           [catalogue](const ServiceSimulator::Call &call) { return carData(*catalogue, call); });
    simulator.addRoute(QString::fromLatin1(kLogoPrefix),
                       [catalogue](const RecordedRequest &request) { return logo(*catalogue, request); });
}
