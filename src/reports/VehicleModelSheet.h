#pragma once

#include "VehicleModelRecords.h"

#include <QList>
#include <QString>

#include <optional>

// What the parameter sheet shows: four segments, each a list of rows of a caption and a value label
// found by its tag. Tags count from 1 in the order of the rows.
namespace VehicleModelSheet {

using Field = std::optional<QString> CarData::*;

struct Row
{
    QString captionName;   // the caption label's object name
    QString captionKey;    // the string-table key of its text
    Field field;           // the CarData field its value label shows
};

struct Segment
{
    QString viewName;      // basicView, synView, bodyView, engineView
    QString titleKey;
    QList<Row> rows;       // row i holds tag i + 1
};

enum Index { Basic = 0, Comprehensive = 1, Body = 2, Engine = 3 };

const QList<Segment> &segments();

// The text of the value label with tag of segment: the field when it has a character, else "-". Basic
// tags 1 and 2 (series and brand name) are shown as they are, a missing name as the empty text.
QString valueText(const CarData &car, int segment, int tag);

} // namespace VehicleModelSheet
