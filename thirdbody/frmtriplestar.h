// A triple star whose third component C is measured from the mid-point of
// the close pair AB: the measure of C from the primary A, from the measures
// of B from A and of C from the mid-point.
#pragma once

#include "common/ui/form.h"

namespace dscalc {

class TfrmTripleStar : public ui::Form {
public:
    TfrmTripleStar();

    ui::Label lblABtitle{*this,
                         "Measurements of  star B with respect to star A:",
                         {6, 16, 283, 17},
                         {.color = ui::TextColor::Blue}};
    ui::Label lblABpa{*this, "Position angle", {24, 44, 110, 17}};
    ui::Edit edtABpa{*this, {140, 42, 80, 21}};
    ui::Label lblABpaUnits{*this, "degrees", {228, 44, 56, 17}};
    ui::Label lblABsep{*this, "Separation", {24, 72, 110, 17}};
    ui::Edit edtABsep{*this, {140, 70, 80, 21}};
    ui::Label lblABsepUnits{*this, "arcsecs", {228, 72, 56, 17}};

    ui::Label lblABCtitle{*this,
                          "Measurements of  C w.r.t. the mid-point of  AB:",
                          {6, 128, 283, 17},
                          {.color = ui::TextColor::Blue}};
    ui::Label lblABCpa{*this, "Position angle", {24, 156, 110, 17}};
    ui::Edit edtABCpa{*this, {140, 154, 80, 21}};
    ui::Label lblABCpaUnits{*this, "degrees", {228, 156, 56, 17}};
    ui::Label lblABCsep{*this, "Separation", {24, 184, 110, 17}};
    ui::Edit edtABCsep{*this, {140, 182, 80, 21}};
    ui::Label lblABCsepUnits{*this, "arcsecs", {228, 184, 56, 17}};

    ui::Label lblACtitle{*this,
                         "Values for  star C with respect to star A:",
                         {6, 240, 283, 17},
                         {.color = ui::TextColor::Blue}};
    ui::Label lblACpa{*this, "Position angle", {24, 268, 110, 17}};
    ui::ReadOnlyEdit edtACpa{*this, {140, 266, 80, 21}};
    ui::Label lblACpaUnits{*this, "degrees", {228, 268, 56, 17}};
    ui::Label lblACsep{*this, "Separation", {24, 296, 110, 17}};
    ui::ReadOnlyEdit edtACsep{*this, {140, 294, 80, 21}};
    ui::Label lblACsepUnits{*this, "arcsecs", {228, 296, 56, 17}};

    ui::Button btnCalc{*this, "&Calculate", {44, 344, 90, 27}, [this] { CalcAC(); }};
    ui::Button btnExit{*this, "&Quit", {164, 344, 90, 27}, [this] { Exit(); }};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void CalcAC();
    void Exit();
};

}  // namespace dscalc
