// The minimum focal ratio, that is how slow the telescope must at least be,
// for the wires of a filar micrometer of a given diameter: without a Barlow
// lens, and with a 2x and a 3x Barlow lens.
#pragma once

#include "common/ui/form.h"

namespace dscalc {

class TfrmFocalRatio : public ui::Form {
public:
    TfrmFocalRatio();

    ui::Label lblWireSize{*this, "Diameter of micrometer wires (mm) ", {8, 22, 210, 17}};
    ui::Edit edtWireSize{*this, {220, 20, 52, 21}};

    ui::Label lblRecommend{*this, "Recommended minimum focal ratio : -", {8, 62, 240, 17}};
    ui::Label lblNoBarlow{*this, "When no Barlow lens is used", {24, 92, 184, 17}};
    ui::ResultLabel lblNone{*this, {208, 92, 64, 17}};
    ui::Label lbl2xBarlow{*this, "When a  2x Barlow lens is used", {24, 120, 184, 17}};
    ui::ResultLabel lblTwoTimes{*this, {208, 120, 64, 17}};
    ui::Label lbl3xBarlow{*this, "When a 3x Barlow lens is used", {24, 148, 184, 17}};
    ui::ResultLabel lblThreeTimes{*this, {208, 148, 64, 17}};

    ui::Button btnCalcFRatio{*this, "&Calculate", {36, 196, 90, 27}, [this] { CalcFRatio(); }};
    ui::Button btnQuit{*this, "&Quit", {154, 196, 90, 27}, [this] { Exit(); }};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void CalcFRatio();
    void Exit();
};

}  // namespace dscalc
