/*
 * Checks the text that a cell number and its spreadsheet format code produce, first for explicit
 * codes and then for codes looked up by built-in id. Each format goes through FormatCellNumber, so
 * a lookup result can be passed straight on.
 */
#include "lists/CellNumberFormat.h"

#include <gtest/gtest.h>

using namespace nubo;

TEST(CellNumberFormat, ShowsNumbersAsTheSpreadsheetDoes)
{
    // Dates are day counts with the time as a fraction: .75 is 18:00, and 1.5 days under [h] are
    // 36 hours. Day 60 is shown as 1900/2/29, a date that never existed, because spreadsheets
    // count it; day 61 is therefore March 1. A trailing comma divides by 1000.
    const struct {
        double value;
        const char *code;
        const char *text;
    } cases[] = {
        {12345, "General", "12345"},
        {1.5, "", "1.5"},
        {0.1 + 0.2, "General", "0.3"},
        {-42, "General", "-42"},
        {1e20, "General", "1E+20"},
        {10001, "0000000", "0010001"},
        {1000001, "000-0000", "100-0001"},
        {1, "000-0000", "000-0001"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234, "#,##0;(#,##0)", "(1,234)"},
        {0, "0.00;-0.00;\"zero\"", "zero"},
        {-3, "0", "-3"},
        {0.256, "0.0%", "25.6%"},
        {5, "0.##", "5."},
        {1500000, "#,##0,", "1,500"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {42, "\"No.\"000", "No.042"},
        {42, "[Red][<=99]\"small\"0;\"big\"0", "small42"},
        {420, "[<=99]\"small\"0;\"big\"0", "big420"},
        {7, "@", "7"},
        {45292, "yyyy/m/d", "2024/1/1"},
        {45292.75, "yyyy-mm-dd hh:mm:ss", "2024-01-01 18:00:00"},
        {45292.75, "h:mm AM/PM", "6:00 PM"},
        {45292, "yyyy\"年\"m\"月\"d\"日\"(aaa)", "2024年1月1日(月)"},
        {45292, "[$-411]ggge\"年\"", "令和6年"},
        {32000, "ge.m.d", "S62.8.11"},
        {60, "yyyy/m/d", "1900/2/29"},
        {61, "yyyy/m/d", "1900/3/1"},
        {1.5, "[h]:mm", "36:00"},
        {45292, "d-mmm-yy", "1-Jan-24"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FormatCellNumber(c.value, c.code), c.text);
    }
    EXPECT_EQ(FormatCellNumber(0, "yyyy/m/d", true), "1904/1/1");
}

TEST(CellNumberFormat, BuiltInFormatsCoverTheCommonIds)
{
    EXPECT_EQ(BuiltInNumberFormat(0), "General");
    EXPECT_EQ(FormatCellNumber(45292, BuiltInNumberFormat(14)), "2024/1/1");
    EXPECT_EQ(FormatCellNumber(3.14159, BuiltInNumberFormat(2)), "3.14");
    EXPECT_EQ(FormatCellNumber(0.5, BuiltInNumberFormat(9)), "50%");
    EXPECT_EQ(BuiltInNumberFormat(49), "@");
    // An id without a known format falls back to General.
    EXPECT_EQ(BuiltInNumberFormat(999), "General");
}
