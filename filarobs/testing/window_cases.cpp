// The filar reduction through its real fields and button, and its results
// added to the measures log through the real shortcut and fields box.
#include "tools/testing/window_cases.h"

#include "common/datafiles.h"
#include "common/measures/log.h"
#include "common/ui/dialogs.h"
#include "filarobs/frmreduction.h"

namespace dscalc::tools {

// Builds three cases that drive the given form, each with a name, an expected box title (empty
// when none), the location file text whose first two lines reappear as the logged latitude and
// longitude, and steps of typed fields, a pressed control, the answered dialogs and the texts
// expected after.
std::vector<WindowCase> WindowCases(TfrmReduction& form) {
    // Title of every position angle prompt; the cases match prompts by title and text, so changing
    // it breaks them.
    const std::string pa = "Position Angle Measurements";
    // Title of both readings of each separation measurement, shown as a first and a second reading
    // per index.
    const std::string dd = "Double Distance Measurements";
    // In order: with no image scale the missing micrometer file box appears and the scale stays
    // empty; an empty or blank answer shows the empty-reading box and repeats the same prompt; and
    // the worked example. Its angles 359, 1 and 0.5 average as -1, 1 and 0.5, giving 0.167 plus
    // the 0.600 correction, so 0.767, with sample deviation 1.041. Each separation is half the
    // reading difference times the 90 scale: 9.00, 10.35 and 8.55, mean 9.300, deviation 0.937.
    // The log row quotes the notes because they hold a comma, and writes 23.5 hours as 23:30:00.
    return {
        {
            // No image scale typed, so the calibration is needed, and it is
            // not there: the box says which file is missing and what writes
            // it.
            "no micrometer file: the box names it and its calculator",
            "Micrometer Reduction",
            "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
            {{{{&form.edtYear, "2000"}, {&form.edtMonth, "1"}, {&form.edtDay, "1"}},
              &form.btnReduce,
              {{DialogKind::Message, "File not found.",
                "location.txt or micrometer.txt file missing. \n" + MicrometerFilePath().string() +
                    " is missing.\nCreate it with Micrometer Calibration (filarcal)."}},
              {{&form.edtImageScale, ""}}}},
        },
        {
            // OK on an empty prompt asks again: one stray Enter is no zero
            // reading. The time typed as read from the clock.
            "an empty reading asked again",
            "",
            "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
            {{{{&form.edtYear, "2025"},
               {&form.edtMonth, "6"},
               {&form.edtDay, "14"},
               {&form.edtHour, "23:30"},
               {&form.edtNumMeas, "1"},
               {&form.edtPAcorr, "0.600"},
               {&form.edtImageScale, "90.000"}},
              &form.btnReduce,
              {{DialogKind::Prompt, pa, "Enter position angle reading 1", ""},
               {DialogKind::Message, "Input Error", kEmptyReading},
               {DialogKind::Prompt, pa, "Enter position angle reading 1", "10"},
               {DialogKind::Prompt, dd, "Enter the first reading 1", "12.2"},
               {DialogKind::Prompt, dd, "Enter the second reading 1", " "},
               {DialogKind::Message, "Input Error", kEmptyReading},
               {DialogKind::Prompt, dd, "Enter the second reading 1", "12.0"}},
              {{&form.lblMeanPA, "10.600"},
               {&form.lblMeanSep, "9.000"},
               {&form.lblEpoch, "2025.454"}}}},
        },
        {
            // The worked example, with its calibration typed, then Ctrl+L.
            "the worked example added to the measures log",
            "",
            "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
            {{{{&form.edtYear, "2025"},
               {&form.edtMonth, "6"},
               {&form.edtDay, "14"},
               {&form.edtHour, "23.5"},
               {&form.edtNumMeas, "3"},
               {&form.edtPAcorr, "0.600"},
               {&form.edtImageScale, "90.000"}},
              &form.btnReduce,
              {{DialogKind::Prompt, pa, "Enter position angle reading 1", "359.0"},
               {DialogKind::Prompt, pa, "Enter position angle reading 2", "1.0"},
               {DialogKind::Prompt, pa, "Enter position angle reading 3", "0.5"},
               {DialogKind::Prompt, dd, "Enter the first reading 1", "12.20"},
               {DialogKind::Prompt, dd, "Enter the second reading 1", "12.00"},
               {DialogKind::Prompt, dd, "Enter the first reading 2", "12.25"},
               {DialogKind::Prompt, dd, "Enter the second reading 2", "12.02"},
               {DialogKind::Prompt, dd, "Enter the first reading 3", "12.18"},
               {DialogKind::Prompt, dd, "Enter the second reading 3", "11.99"}},
              {{&form.lblMeanPA, "0.767"},
               {&form.lblStDvPA, "1.041"},
               {&form.lblMeanSep, "9.300"},
               {&form.lblStDvSep, "0.937"},
               {&form.lblEpoch, "2025.454"}}},
             {.typed = {},
              .dialogs = {{DialogKind::Fields,
                           "Add to Log",
                           "",
                           "",
                           {"", "", "", ""},
                           {"06451-1643", "STF 1110 AB", "200", "seeing 3/5, steady"}}},
              .shown = {{&form.lblLogged, "Added to the measures log: STF 1110 AB at 2025.4542"}},
              .written = {{measures::LogFilePath,
                           "wds,discoverer,epoch,pa,pa_sd,sep,sep_sd,n,method,calculator,ut_date,"
                           "ut_time,latitude,longitude,aperture_mm,notes,nights,observer\r\n"
                           "06451-1643,STF 1110 AB,2025.4542,0.767,1.041,9.300,0.937,3,"
                           "filar micrometer,filarobs,2025-06-14,23:30:00,51.50000,-0.12000,200,"
                           "\"seeing 3/5, steady\",,\r\n"}},
              .command = &form.cmdAddToLog}},
        },
    };
}

}  // namespace dscalc::tools
