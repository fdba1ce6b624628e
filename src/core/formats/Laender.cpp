/*
 * Turns the English country name of a club record into its World Aquatics and postal codes by a
 * linear search through a constant table, keeping no state between calls.
 */
#include "core/formats/Laender.h"

namespace zr {
namespace {

// One row per spelling, not per country: several names may share a pair of codes ("Italie" and
// "Italy" both give ITA and IT), so a code does not lead back to a single name. The texts are
// compared and converted as Latin-1.
struct Land {
    const char* name;
    const char* wa;
    const char* postal;
};

// Every name the club dialog offers, with the spellings older records may hold.
constexpr Land Laender[] = {
    {"Albania", "ALB", "AL"},        {"Andorra", "AND", "AD"},       {"Armenia", "ARM", "AM"},
    {"Austria", "AUT", "AT"},        {"Azerbaijan", "AZE", "AZ"},    {"Belarus", "BLR", "BY"},
    {"Belgium", "BEL", "BE"},        {"Bosnia", "BIH", "BA"},        {"Bosnia-Herzegovina", "BIH", "BA"},
    {"Bulgaria", "BUL", "BG"},       {"Canada", "CAN", "CA"},        {"Croatia", "CRO", "HR"},
    {"Cyprus", "CYP", "CY"},         {"Czech Republic", "CZE", "CZ"}, {"Czechia", "CZE", "CZ"},
    {"Denmark", "DEN", "DK"},        {"Estonia", "EST", "EE"},       {"Faroes", "FAR", "FO"},
    {"Finland", "FIN", "FI"},        {"France", "FRA", "FR"},        {"Georgia", "GEO", "GE"},
    {"Germany", "GER", "DE"},        {"Gibraltar", "GIB", "GI"},     {"Great-Britain", "GBR", "GB"},
    {"Great Britain", "GBR", "GB"},  {"United Kingdom", "GBR", "GB"}, {"Greece", "GRE", "GR"},
    {"Hungary", "HUN", "HU"},        {"Iceland", "ISL", "IS"},       {"Ireland", "IRL", "IE"},
    {"Israel", "ISR", "IL"},         {"Italie", "ITA", "IT"},        {"Italy", "ITA", "IT"},
    {"Kazakhstan", "KAZ", "KZ"},     {"Latvia", "LAT", "LV"},        {"Liechtenstein", "LIE", "LI"},
    {"Lithuania", "LTU", "LT"},      {"Luxembourg", "LUX", "LU"},    {"Macedonia", "MKD", "MK"},
    {"North Macedonia", "MKD", "MK"}, {"Malta", "MLT", "MT"},        {"Moldova", "MDA", "MD"},
    {"Monaco", "MON", "MC"},         {"Netherlands", "NED", "NL"},   {"Norway", "NOR", "NO"},
    {"Poland", "POL", "PL"},         {"Portugal", "POR", "PT"},      {"Romania", "ROU", "RO"},
    {"Russia", "RUS", "RU"},         {"San Marino", "SMR", "SM"},    {"Serbia-Montenegro", "SRB", "RS"},
    {"Serbia", "SRB", "RS"},         {"Slovakia", "SVK", "SK"},      {"Slovenia", "SLO", "SI"},
    {"Spain", "ESP", "ES"},          {"Sweden", "SWE", "SE"},        {"Switzerland", "SUI", "CH"},
    {"Tajikistan", "TJK", "TJ"},     {"Turkey", "TUR", "TR"},        {"Turkmenistan", "TKM", "TM"},
    {"Ukraine", "UKR", "UA"},        {"USA", "USA", "US"},           {"United States", "USA", "US"},
    {"Uzbekistan", "UZB", "UZ"},     {"Montenegro", "MNE", "ME"},
};

} // namespace

Laendercodes LaendercodesAusName(const QString& name) {
    // simplified() trims the ends and cuts each inner run of blanks to one, so "  czech   republic
    // " finds "Czech Republic". Hyphens stay, which is why "Great-Britain" and "Great Britain"
    // each need a row.
    const QString n = name.simplified();
    for (const Land& l : Laender)
        if (n.compare(QLatin1String(l.name), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(l.wa), QString::fromLatin1(l.postal)};
    // No row has an empty name, so an empty input ends here too. A miss raises no error: the
    // caller can tell it only by the empty strings.
    return {};
}

} // namespace zr
