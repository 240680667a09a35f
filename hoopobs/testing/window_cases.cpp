// The ring reduction through its real fields, button and prompts.
#include "tools/testing/window_cases.h"

#include "hoopobs/frmringobs.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmRingReduction& form) {
    const std::string set1 = "Enter timing set 1";
    const std::string sides = "Transit sides: N(orth), S(outh), O(pposite)";
    return {{
                "the companion's declination found from the chords",
                "",
                "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
                {{{{&form.edtYear, "2000"},
                   {&form.edtMonth, "1"},
                   {&form.edtDay, "1"},
                   {&form.edtHour, "12.0"},
                   {&form.edtDecDegP, "+20"},
                   {&form.edtDecMinP, "00"},
                   {&form.edtDecSecP, "00"},
                   {&form.edtDecDegC, "X"},
                   {&form.edtRing, "60"},
                   {&form.edtNumObs, "1"}},
                  &form.btnCalc,
                  // A word that is not a side is asked again.
                  {{DialogKind::Prompt, set1, "Primary ingress", "0"},
                   {DialogKind::Prompt, set1, "Primary egress", "8"},
                   {DialogKind::Prompt, set1, "Companion ingress", "1"},
                   {DialogKind::Prompt, set1, "Companion egress", "7"},
                   {DialogKind::Prompt, set1, sides, "north"},
                   {DialogKind::Message, "Input Error", "'north' is not N, S or O. "},
                   {DialogKind::Prompt, set1, sides, "s"}},
                  {{&form.lblDifRA, "0.000"},
                   {&form.lblDifDec, "-22.357"},
                   {&form.lbltheta, "180.000"},
                   {&form.lblRho, "22.357"},
                   {&form.lblEpoch, "2000.001"},
                   {&form.edtDecDegC, "x"}}}},
            },
            {
                // Timings made up for a companion 30″ north of the primary
                // whose path runs through the centre of the ring: at the
                // primary's declination its chord would be longer than the
                // ring, at its own it is the diameter. Both stars are south
                // of the centre, or on either side of it.
                "a companion through the centre of the ring found at its own declination",
                "",
                "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
                {{{{&form.edtYear, "2000"},
                   {&form.edtMonth, "1"},
                   {&form.edtDay, "1"},
                   {&form.edtHour, "12.0"},
                   {&form.edtDecDegP, "+20"},
                   {&form.edtDecMinP, "00"},
                   {&form.edtDecSecP, "00"},
                   {&form.edtDecDegC, "x"},
                   {&form.edtRing, "60"},
                   {&form.edtNumObs, "1"}},
                  &form.btnCalc,
                  {{DialogKind::Prompt, set1, "Primary ingress", "0"},
                   {DialogKind::Prompt, set1, "Primary egress", "7.352709545089"},
                   {DialogKind::Prompt, set1, "Companion ingress", "2"},
                   {DialogKind::Prompt, set1, "Companion egress", "10.490627231155"},
                   {DialogKind::Prompt, set1, sides, "s"}},
                  {{&form.lblDifRA, "2.569"},
                   {&form.lblDifDec, "30.000"},
                   {&form.lbltheta, "50.356"},
                   {&form.lblRho, "47.023"},
                   {&form.lblEpoch, "2000.001"}}},
                 {{},
                  &form.btnCalc,
                  {{DialogKind::Prompt, set1, "Primary ingress", "0"},
                   {DialogKind::Prompt, set1, "Primary egress", "7.352709545089"},
                   {DialogKind::Prompt, set1, "Companion ingress", "2"},
                   {DialogKind::Prompt, set1, "Companion egress", "10.490627231155"},
                   {DialogKind::Prompt, set1, sides, "o"}},
                  {{&form.lblDifRA, "2.569"},
                   {&form.lblDifDec, "30.000"},
                   {&form.lbltheta, "50.356"},
                   {&form.lblRho, "47.023"},
                   {&form.lblEpoch, "2000.001"}}}},
            },
            {
                // A companion 0.0004″ south, its mid-transit 0.00005 s early:
                // differences that round to zero show no sign, though the
                // pair is not one star.
                "differences that round to zero",
                "",
                "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
                {{{{&form.edtYear, "2000"},
                   {&form.edtMonth, "1"},
                   {&form.edtDay, "1"},
                   {&form.edtHour, "12.0"},
                   {&form.edtDecDegP, "+20"},
                   {&form.edtDecMinP, "00"},
                   {&form.edtDecSecP, "00"},
                   {&form.edtDecDegC, "+19"},
                   {&form.edtDecMinC, "59"},
                   {&form.edtDecSecC, "59.9996"},
                   {&form.edtRing, "60"},
                   {&form.edtNumObs, "1"}},
                  &form.btnCalc,
                  {{DialogKind::Prompt, set1, "Primary ingress", "0"},
                   {DialogKind::Prompt, set1, "Primary egress", "10"},
                   {DialogKind::Prompt, set1, "Companion ingress", "0.0001"},
                   {DialogKind::Prompt, set1, "Companion egress", "9.9998"},
                   {DialogKind::Prompt, set1, sides, "s"}},
                  {{&form.lblDifRA, "0.000"},
                   {&form.lblDifDec, "0.000"},
                   {&form.lbltheta, "240.422"},
                   {&form.lblRho, "0.001"},
                   {&form.lblEpoch, "2000.001"}}}},
            }};
}

}  // namespace dscalc::tools
