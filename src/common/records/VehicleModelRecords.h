#pragma once

#include <QString>

#include <optional>

// The parameter sheet of one vehicle model ("GetCarData"). Every field is a text or without value;
// the numbered fields carry the members of the same names, whose meaning the service's data defines.
struct CarData
{
    // Identity: brand, the "LowBrand" pair, series and the model itself.
    std::optional<QString> brandName, brandID, brandLogo;  // brandLogo: file name below "images/CarBrand/"
    std::optional<QString> lowBrandName, lowBrandID;
    std::optional<QString> carSeriesName, carSeriesID;
    std::optional<QString> year, carTypeName, price, pic;

    std::optional<QString> s1, s2, s3, s4, s5, s6, s7, s8, s9;
    std::optional<QString> a01, a02, a03, a04, a05, a06, a07, a08, a09, a10;
    std::optional<QString> a11, a12, a13, a14, a15, a16, a17, a18, a19, a20;
    std::optional<QString> a21, a22, a23, a24, a25, a26, a27, a28, a29, a30;
    std::optional<QString> a31, a32, a33, a34, a35, a36, a37, a38, a39, a40;
    std::optional<QString> a41, a42, a43, a44, a45, a46, a47, a48, a49, a50;
    std::optional<QString> a51, a52, a53, a54, a55, a56, a57, a58, a59, a60;
    std::optional<QString> a61, a62, a63, a64, a65, a66, a67, a68, a69, a70;
    // t000 is declared but never filled: the service has no member "T000".
    std::optional<QString> t000, t001, t002, t003, t004, t005, t006, t007, t008, t009;
    std::optional<QString> t010, t011, t012, t013, t014, t015, t016, t017, t018, t019;
    std::optional<QString> t020, t021, t022, t023, t024, t025, t026, t027, t028, t029;
    std::optional<QString> t030, t031, t032, t033, t034, t035, t036, t037, t038, t039;
    std::optional<QString> t040, t041, t042, t043, t044, t045, t046, t047, t048, t049;
    std::optional<QString> t050, t051, t052, t053, t054, t055, t056, t057, t058, t059;
    std::optional<QString> t060, t061, t062, t063, t064, t065, t066, t067, t068, t069;
    std::optional<QString> t070, t071, t072, t073, t074, t075, t076, t077, t078, t079;
    std::optional<QString> t080, t081, t082, t083, t084, t085, t086, t087, t088, t089;
    std::optional<QString> t090, t091, t092, t093, t094, t095, t096, t097, t098, t099;
    std::optional<QString> t100, t101, t102, t103, t104, t105, t106, t107, t108, t109;
    std::optional<QString> t110;
    std::optional<QString> kYouHao;
    // There is no number 05.
    std::optional<QString> k01A, k01B, k02A, k02B, k03A, k03B, k04A, k04B;
    std::optional<QString> k06A, k06B, k07A, k07B, k08A, k08B, k09A, k09B;
};
