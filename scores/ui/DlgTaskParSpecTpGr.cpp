/*
 * Shows a task's response sequence in four parts, each with two rows of intervals and a band of
 * periods between them, plus counts, overlap percentages and a time window. All state lives in
 * m_sequence, built once from the task and its run data. The checkbox and the two spin buttons
 * change that state, then Redraw refreshes the labels and repaints every panel. Each panel's paint
 * handler then reads the current window from m_sequence through DrawRow or DrawPeriods.
 */
#include "scores/ui/DlgTaskParSpecTpGr.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include "common/ui/WholeOnScreen.h"

namespace qel {

namespace {

constexpr int kRowWidth = 720;
constexpr int kRowHeight = 34;
constexpr int kBandHeight = 28;
constexpr int kRowFontPx = 14;
constexpr int kBandFontPx = 12;
// Overlaps are drawn in darker shades of the valid blue and invalid red.
const wxColour kValid(0, 0, 255), kInvalid(255, 0, 0), kValidOverlap(0, 0, 191), kInvalidOverlap(191, 0, 0);
const wxColour kYellow(255, 255, 0);
const char* const kPartNames[kSequenceParts] = {"Part 1: left hand", "Part 2: right hand", "Part 3: hands in turn",
                                                "Part 4: hands together"};

// A font set by its pixel height, so the text fits the fixed row and band heights on any screen.
wxFont PixelFont(int px) { return wxFont(wxFontInfo(wxSize(0, px)).Family(wxFONTFAMILY_SWISS).FaceName("Arial")); }

}  // namespace

CDlgTaskParSpecTpGr::CDlgTaskParSpecTpGr(wxWindow* parent, const IExpModelTask* task, const ITaskRunData* runData)
    : wxDialog(parent, wxID_ANY, "Response sequence"), m_sequence(task, runData) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Each part adds a header, its first row, its band, its second row and its time label, in that
  // order.
  for (int p = 0; p < kSequenceParts; ++p) {
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticText(this, wxID_ANY, kPartNames[p]), 0, wxRIGHT, 12);
    head->Add(new wxStaticText(this, wxID_ANY, "N"), 0, wxRIGHT, 4);
    m_counts[static_cast<size_t>(p)] = new wxStaticText(this, wxID_ANY, "0", wxDefaultPosition, wxSize(40, -1));
    head->Add(m_counts[static_cast<size_t>(p)], 0, wxRIGHT, 12);
    // Only parts 3 and 4 get an overlap value, so m_allow and m_demand exist only once the loop
    // has passed parts 3 and 4.
    if (p == 2) {
      head->Add(new wxStaticText(this, wxID_ANY, "Allow overlap, %"), 0, wxRIGHT, 4);
      m_allow = new wxStaticText(this, wxID_ANY, "0");
      head->Add(m_allow);
    }
    if (p == 3) {
      head->Add(new wxStaticText(this, wxID_ANY, "Demand at least overlap, %"), 0, wxRIGHT, 4);
      m_demand = new wxStaticText(this, wxID_ANY, "0");
      head->Add(m_demand);
    }
    top->Add(head, 0, wxLEFT | wxTOP, 6);
    for (int k = 0; k < 2; ++k) {
      auto* row = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kRowWidth, kRowHeight));
      row->SetBackgroundStyle(wxBG_STYLE_PAINT);
      // The lambda captures p and k by value, so each panel keeps drawing its own part and hand.
      // Parts 3 and 4 also pass the other hand's row, whose overlaps with this row are drawn.
      row->Bind(wxEVT_PAINT, [this, row, p, k](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(row);
        const CIntervalList* other = p >= 2 ? &m_sequence.Key(p, 1 - k) : nullptr;
        DrawRow(dc, row->GetClientSize(), m_sequence.Key(p, k), other);
      });
      // Rows are stored two per part (index p * 2 + k), so part 2's rows sit at indices 4 and 5.
      m_rows[static_cast<size_t>(p * 2 + k)] = row;
      top->Add(row, 0, wxLEFT | wxRIGHT, 6);
      // The band sits between a part's two rows, after the first only.
      if (k == 0) {
        auto* band = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kRowWidth, kBandHeight));
        band->SetBackgroundStyle(wxBG_STYLE_PAINT);
        band->Bind(wxEVT_PAINT, [this, band, p](wxPaintEvent&) {
          wxAutoBufferedPaintDC dc(band);
          DrawPeriods(dc, band->GetClientSize(), m_sequence.Band(p));
        });
        m_bands[static_cast<size_t>(p)] = band;
        top->Add(band, 0, wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, 6);
      }
    }
    m_times[static_cast<size_t>(p)] = new wxStaticText(this, wxID_ANY, "0 sec -->>");
    top->Add(m_times[static_cast<size_t>(p)], 0, wxLEFT, 6);
  }
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  m_criteria = new wxCheckBox(this, wxID_ANY, "Use overlapping criteria");
  m_criteria->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetUseCriteria(m_criteria->GetValue()); });
  bottom->Add(m_criteria, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
  // The button is used only for its up and down events: up steps by -1 and down by +1.
  auto spin = [&](const char* caption, wxStaticText*& value, auto step) {
    bottom->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    value = new wxStaticText(this, wxID_ANY, "0", wxDefaultPosition, wxSize(28, -1));
    bottom->Add(value, 0, wxALIGN_CENTER_VERTICAL);
    auto* button = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    button->SetRange(-1, 1);
    button->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent& e) {
      step(-1);
      // Vetoing keeps the button's own value unchanged, so it never reaches the end of its -1..1
      // range and keeps sending events.
      e.Veto();
    });
    button->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent& e) {
      step(1);
      e.Veto();
    });
    bottom->Add(button, 0, wxRIGHT, 12);
  };
  spin("From time, sec", m_from, [this](int s) { StepFrom(s); });
  spin("To time, sec", m_to, [this](int s) { StepTo(s); });
  bottom->AddStretchSpacer();
  bottom->Add(new wxButton(this, wxID_OK, "Close"));
  top->Add(bottom, 0, wxALL | wxEXPAND, 8);
  SetSizerAndFit(top);
  // Over the score dialog, whole on the screen with its title bar.
  CentreOnParent();
  KeepWholeOnScreen(this);
  // The title is replaced by the sequence's own (UTF-8) once the layout is fitted, and Redraw
  // fills in every label from the sequence's starting state.
  SetTitle(wxString::FromUTF8(m_sequence.Title()));
  Redraw();
}

void CDlgTaskParSpecTpGr::SetUseCriteria(bool on) {
  m_useCriteria = on;
  // Also sets the checkbox, so a caller can switch the criteria in code and the box still matches.
  m_criteria->SetValue(on);
  m_sequence.RebuildBimanual(on);
  Redraw();
}

void CDlgTaskParSpecTpGr::StepFrom(int step) {
  m_sequence.StepFrom(step);
  Redraw();
}

void CDlgTaskParSpecTpGr::StepTo(int step) {
  m_sequence.StepTo(step);
  Redraw();
}

void CDlgTaskParSpecTpGr::Redraw() {
  for (int p = 0; p < kSequenceParts; ++p) {
    m_counts[static_cast<size_t>(p)]->SetLabel(std::to_string(m_sequence.ValidTaps(p)));
    // Every part's time label shows the window's start time.
    m_times[static_cast<size_t>(p)]->SetLabel(std::to_string(m_sequence.From()) + " sec -->>");
  }
  m_allow->SetLabel(std::to_string(m_sequence.AllowOverlap()));
  m_demand->SetLabel(std::to_string(m_sequence.DemandOverlap()));
  m_from->SetLabel(std::to_string(m_sequence.From()));
  m_to->SetLabel(std::to_string(m_sequence.To()));
  for (wxPanel* w : m_rows) w->Refresh();
  for (wxPanel* w : m_bands) w->Refresh();
}

void CDlgTaskParSpecTpGr::DrawRow(wxDC& dc, const wxSize& size, const CIntervalList& list,
                                  const CIntervalList* other) const {
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.SetFont(PixelFont(kRowFontPx));
  const int h = dc.GetTextExtent("0").y;
  // The grid ticks leave room for one line of text: for text 16 px high in a 34 px row they are 19
  // px long, never less than 1.
  const int grid = std::max(1, size.y - h + 1);
  // The left hand's row has its ticks at the top and its labels at the bottom; any other row has
  // them the other way round.
  const bool left = list.GetMask() == CIntervalList::kLeftChannel;
  const int from = m_sequence.From();
  const int to = m_sequence.To();
  auto x = [&](int32_t t) { return SequenceX(t, 0, size.x, from, to); };
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int i = 0; i < list.GetCount(); ++i) {
    dc.SetBrush(wxBrush(list.IsValid(i) ? kValid : kInvalid));
    // An interval is drawn at least 1 px wide, so a very short one still shows.
    dc.DrawRectangle(x(list.GetOnset(i)), 0, std::max(1, x(list.GetOffset(i)) - x(list.GetOnset(i))), size.y);
  }
  if (other) {
    const std::vector<SequenceOverlap> overlaps = RowOverlaps(list, *other);
    for (const SequenceOverlap& o : overlaps) {
      dc.SetBrush(wxBrush(list.IsValid(o.tap) ? kValidOverlap : kInvalidOverlap));
      dc.DrawRectangle(x(o.low), 0, std::max(1, x(o.high) - x(o.low)), size.y);
    }
    const TextWidth measure = [&dc](const std::string& text) { return dc.GetTextExtent(text).x; };
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxPENSTYLE_TRANSPARENT);
    for (const SequenceLabel& l : OverlapLabels(overlaps, size.x, from, to, measure)) {
      dc.DrawText(l.text, l.left, left ? size.y - h : 0);
    }
  }
  dc.SetPen(*wxWHITE_PEN);
  const int window = m_sequence.Window();
  // Window + 1 ticks divide the row evenly: a window of 10 on 720 px puts one every 72 px. With a
  // window of 0, only the tick at x = 0 is drawn.
  for (int k = 0; k <= window; ++k) {
    const int tx = window > 0 ? k * size.x / window : k * size.x;
    if (left) {
      dc.DrawLine(tx, 0, tx, grid);
    } else {
      dc.DrawLine(tx, size.y - grid, tx, size.y);
    }
  }
}

void CDlgTaskParSpecTpGr::DrawPeriods(wxDC& dc, const wxSize& size, const CIntervalList& list) const {
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.SetFont(PixelFont(kBandFontPx));
  dc.SetPen(wxPen(kYellow));
  dc.SetTextForeground(*wxWHITE);
  dc.SetBackgroundMode(wxPENSTYLE_TRANSPARENT);
  const int from = m_sequence.From();
  const int to = m_sequence.To();
  auto x = [&](int32_t t) { return SequenceX(t, 0, size.x, from, to); };
  const int textHeight = dc.GetCharHeight();
  // A tick is half of the height left over by one text line, so the labels fit between the upper
  // and lower ticks.
  const int tick = std::max(1, (size.y - textHeight + 1) / 2);
  // Starts at the second interval, so the first onset gets no tick. The flag's left bit draws a
  // tick at the top and its right bit a tick at the bottom, and one onset may get both.
  for (int i = 1; i < list.GetCount(); ++i) {
    const int at = x(list.GetOnset(i));
    const uint8_t flag = list.GetFlag(i);
    if (flag & kIntervalLeft) dc.DrawLine(at, 0, at, tick);
    if (flag & kIntervalRight) dc.DrawLine(at, size.y - tick, at, size.y);
  }
  const TextWidth measure = [&dc](const std::string& text) { return dc.GetTextExtent(text).x; };
  for (const SequenceLabel& l : PeriodLabels(list, size.x, from, to, measure)) {
    // Labels stand just above the lower ticks.
    dc.DrawText(l.text, l.left, size.y - tick - textHeight);
  }
}

}  // namespace qel
