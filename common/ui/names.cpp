#include "names.h"

#include <algorithm>
#include <map>
#include <vector>

namespace dscalc::ui {

namespace {

std::string Trimmed(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    // A caption that ends in a colon joins the next part without one.
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    return text;
}

// A figure as copied: without the blanks FormatFixed pads it with.
std::string WithoutLeadingBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + ": " + b;
}

bool SameParent(const Control& a, const Control& b) { return a.Parent() == b.Parent(); }

bool RowsOverlap(const Rect& a, const Rect& b) { return a.top < b.Bottom() && b.top < a.Bottom(); }

bool ColumnsOverlap(const Rect& a, const Rect& b) {
    return a.left < b.Right() && b.left < a.Right();
}

// The caption on the control's row, left of it: the nearest label, and the
// labels that run on from it leftwards with no other field between them, so
// that "Position Angle:" and the unit beside it, "degrees", make "Position
// Angle: degrees".
std::string RowCaption(const std::vector<Control*>& all, const Control& field) {
    const Rect& f = field.Geometry();
    std::vector<const Control*> labels;
    std::vector<const Control*> values;
    for (const Control* c : all) {
        if (c == &field || !SameParent(*c, field)) continue;
        const Rect& r = c->Geometry();
        if (!RowsOverlap(r, f) || r.Right() > f.left + 2) continue;
        if (HoldsValue(*c)) {
            values.push_back(c);
        } else if (c->Kind() == ControlKind::Label && !Trimmed(c->Text()).empty()) {
            labels.push_back(c);
        }
    }
    // Nearest first.
    std::sort(labels.begin(), labels.end(), [](const Control* a, const Control* b) {
        return a->Geometry().Right() > b->Geometry().Right();
    });
    std::string caption;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) {
            const int from = labels[i]->Geometry().Right();
            const int to = labels[i - 1]->Geometry().left;
            const bool fieldBetween =
                std::any_of(values.begin(), values.end(), [&](const Control* v) {
                    return v->Geometry().left >= from - 2 && v->Geometry().Right() <= to + 2;
                });
            if (fieldBetween) break;
        }
        caption = Join(Trimmed(labels[i]->Text()), caption);
    }
    return caption;
}

// The heading that stands over the field's column, nearest above it.
const Control* ColumnHeading(const std::vector<Control*>& all, const Control& field) {
    const Control* best = nullptr;
    for (const Control* c : all) {
        if (c->Kind() != ControlKind::Label || !SameParent(*c, field) || Trimmed(c->Text()).empty())
            continue;
        const Rect& r = c->Geometry();
        const Rect& f = field.Geometry();
        if (r.Bottom() > f.top + 2 || !ColumnsOverlap(r, f)) continue;
        // Only a heading over the field alone: a caption spanning a row of
        // fields (a "yyyy mm dd" line over the date) is a row caption.
        if (r.left < f.left - 20 && r.Right() > f.Right() + 20) continue;
        if (!best || r.Bottom() > best->Geometry().Bottom()) best = c;
    }
    return best;
}

std::string GroupCaption(const Control& control) {
    return control.Parent() ? Trimmed(control.Parent()->Text()) : std::string();
}

// The name from the layout alone, before duplicates are told apart.
std::string LayoutName(const std::vector<Control*>& all, const Control& field) {
    const Control* heading = ColumnHeading(all, field);
    std::string name = Join(RowCaption(all, field), heading ? Trimmed(heading->Text()) : "");
    if (name.empty()) {
        // A caption above a row of fields.
        const Control* above = nullptr;
        for (const Control* c : all) {
            if (c->Kind() != ControlKind::Label || !SameParent(*c, field) ||
                Trimmed(c->Text()).empty())
                continue;
            const Rect& r = c->Geometry();
            if (r.Bottom() <= field.Geometry().top + 2 && field.Geometry().top - r.Bottom() <= 24 &&
                r.left <= field.Geometry().left + 4 &&
                (!above || r.Bottom() > above->Geometry().Bottom()))
                above = c;
        }
        if (above) name = Trimmed(above->Text());
    }
    if (name.empty()) name = GroupCaption(field);
    return name;
}

std::vector<const Control*> FieldsOf(const std::vector<Control*>& all) {
    std::vector<const Control*> fields;
    for (const Control* c : all) {
        if (HoldsValue(*c)) fields.push_back(c);
    }
    return fields;
}

// A table's cell on one line of the copy: a tab or a line break in a note
// would split the row.
std::string CellText(const std::string& cell) {
    std::string text = cell;
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// A table as a blank line, a line of its headings and a line per row, in
// the order shown, cells separated by tabs.
std::string TableText(const Table& table) {
    std::string text = "\n";
    for (std::size_t i = 0; i < table.Headings().size(); ++i)
        text += (i ? "\t" : "") + CellText(table.Headings()[i]);
    text += "\n";
    for (std::size_t place = 0; place < table.RowCount(); ++place) {
        const Table::Cells row = table.RowCells(table.Order()[place]);
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + CellText(row[i]);
        text += "\n";
    }
    return text;
}

}  // namespace

bool HoldsValue(const Control& control) {
    switch (control.Kind()) {
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
    case ControlKind::ResultLabel:
    case ControlKind::Memo:
    case ControlKind::Table:
        return true;
    case ControlKind::Label:
        // A result drawn left-aligned is a bold label.
        return control.Bold();
    default:
        return false;
    }
}

std::string NameOf(const Control& control) {
    if (!control.GivenName().empty()) return control.GivenName();
    if (!HoldsValue(control)) return Trimmed(control.Text());
    const std::vector<Control*>& all = control.GetForm().Controls();
    const std::vector<const Control*> fields = FieldsOf(all);

    std::map<const Control*, std::string> names;
    for (const Control* f : fields)
        names[f] = f->GivenName().empty() ? LayoutName(all, *f) : f->GivenName();

    // Still the same name in two groups: say which group.
    const std::string mine = names[&control];
    if (!control.GivenName().empty()) return mine;
    for (const Control* g : fields) {
        if (g != &control && names[g] == mine) return Join(GroupCaption(control), mine);
    }
    return mine;
}

std::string ResultsText(const Form& form) {
    std::string text = form.Caption() + "\n";
    const std::vector<Control*>& all = form.Controls();
    const auto line = [](const Control& c) {
        return NameOf(c) + "\t" + WithoutLeadingBlanks(c.Text()) + "\n";
    };
    // What was typed (a field that also shows a result, such as a Julian
    // date worked out from the calendar date, is copied here once), then
    // what was worked out.
    for (const Control* c : all) {
        if (c->Kind() == ControlKind::Edit) text += line(*c);
    }
    // Readings typed into prompts, named by the box and the question.
    for (const PromptAnswer& answer : form.KeptAnswers())
        text += Join(Trimmed(answer.caption), Trimmed(answer.prompt)) + "\t" + answer.text + "\n";
    text += "\n";
    for (const Control* c : all) {
        if (HoldsValue(*c) && c->Kind() != ControlKind::Edit && c->Kind() != ControlKind::Memo &&
            c->Kind() != ControlKind::Table)
            text += line(*c);
    }
    // Memo columns standing in one parent form one table.
    std::vector<const GroupBox*> parents;
    for (const Control* c : all) {
        if (c->Kind() == ControlKind::Memo &&
            std::find(parents.begin(), parents.end(), c->Parent()) == parents.end())
            parents.push_back(c->Parent());
    }
    for (const GroupBox* parent : parents) {
        std::vector<const Memo*> columns;
        for (const Control* c : all) {
            if (c->Kind() == ControlKind::Memo && c->Parent() == parent)
                columns.push_back(static_cast<const Memo*>(c));
        }
        std::sort(columns.begin(), columns.end(), [](const Memo* a, const Memo* b) {
            return a->Geometry().left < b->Geometry().left;
        });
        std::size_t rows = 0;
        std::string header;
        for (const Memo* m : columns) {
            rows = std::max(rows, m->Lines().size());
            header += (header.empty() ? "" : "\t") + NameOf(*m);
        }
        text += "\n" + header + "\n";
        for (std::size_t r = 0; r < rows; ++r) {
            std::string line;
            bool any = false;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const auto& lines = columns[i]->Lines();
                const std::string cell = r < lines.size() ? WithoutLeadingBlanks(lines[r]) : "";
                any = any || !cell.empty();
                line += (i ? "\t" : "") + cell;
            }
            if (any) text += line + "\n";
        }
    }
    for (const Control* c : all) {
        if (c->Kind() == ControlKind::Table) text += TableText(static_cast<const Table&>(*c));
    }
    for (const Control* c : all) {
        if (c->Kind() == ControlKind::Plot)
            text += "\n" + NameOf(*c) + "\t" +
                    CellText(static_cast<const Plot&>(*c).Description()) + "\n";
    }
    return text;
}

}  // namespace dscalc::ui
