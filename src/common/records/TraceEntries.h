#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// One point of a route trace, decimal degrees.
struct TraceCoordinate
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const TraceCoordinate &) const = default;
};

// The entries of a route trace ("GetDeviceTraceDataStr"), in service order, empty ones included.
// Holds the trace's UTF-8 bytes once and the offsets of its entries: a trace of a million points
// costs no text object per entry, and a coordinate is read straight from the bytes. Copies share both.
class TraceEntries
{
public:
    // A service entry ("<local time>,<speed>,<lat>,<lng>,<course>") is about this long; offsets are
    // reserved for it so a long trace does not grow its table several times.
    static constexpr qsizetype expectedEntryBytes = 40;

    TraceEntries() = default;
    // Entry i of data spans [starts[i], starts[i + 1] - 1): the offset of each entry, then one past the
    // end of the last entry plus one, as if a separator followed it. Shares data; nothing is copied.
    TraceEntries(const QByteArray &data, std::vector<qsizetype> starts);

    // Entries of data[begin, end), separated by ";".
    static TraceEntries split(const QByteArray &data, qsizetype begin, qsizetype end);

    qsizetype size() const { return m_starts && !m_starts->empty() ? qsizetype(m_starts->size()) - 1 : 0; }
    bool isEmpty() const { return size() == 0; }

    QByteArrayView bytes(qsizetype index) const;
    QString text(qsizetype index) const;
    QStringList toStringList() const;

    // Latitude from part 2, longitude from part 3 of the comma-separated entry (counted from 0);
    // none for an entry with fewer than four parts or without a number in either.
    std::optional<TraceCoordinate> coordinate(qsizetype index) const { return coordinateOf(bytes(index)); }
    static std::optional<TraceCoordinate> coordinateOf(QByteArrayView entry);

    // The coordinates of every entry that has one, in order; the others are skipped.
    std::vector<TraceCoordinate> coordinates() const;

private:
    QByteArray m_data;
    // Entry i spans [starts[i], starts[i + 1] - 1); never changed once made, so copies share it (8 MB for a
    // million entries).
    std::shared_ptr<const std::vector<qsizetype>> m_starts;
};
