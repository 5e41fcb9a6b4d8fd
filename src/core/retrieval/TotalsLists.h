#pragma once

#include <array>
#include <string>
#include <vector>

namespace velquist {

// The five kinds of volume a controller totals, in column order: the letter of the "VT"
// command and the column title. Every kind is read.
struct VolumeType {
    char letter;
    const char* column;
};
inline constexpr std::array<VolumeType, 5> kVolumeTypes{{
    {'R', "IV"},
    {'G', "GV"},
    {'N', "GST"},
    {'P', "GSV"},
    {'M', "Mass"},
}};

// One list of the totals window: its column titles and its rows of cells (every row has one
// cell per column).
struct TotalsList {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    std::vector<std::string> EmptyRow() const { return std::vector<std::string>(columns.size()); }
};

// What a read of the nonresettable totals shows: products by arm, additives and recipes.
struct TotalsLists {
    TotalsList products;
    TotalsList additives;
    TotalsList recipes;

    // The three lists without rows: "Product"/"Recipe" and the five volume types;
    // "Additive" and "Volume".
    static TotalsLists Empty()
    {
        TotalsLists lists;
        lists.products.columns = {"Product"};
        lists.recipes.columns = {"Recipe"};
        for (const VolumeType& type : kVolumeTypes) {
            lists.products.columns.emplace_back(type.column);
            lists.recipes.columns.emplace_back(type.column);
        }
        lists.additives.columns = {"Additive", "Volume"};
        return lists;
    }
};

} // namespace velquist
