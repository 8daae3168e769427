/*
 * Timing page of the task-parameter dialog: a preset choice, three groups of value fields, an RTF
 * description and a drawn timing picture. UpdatePage refills everything from the task's words when
 * a timing applies and hides it otherwise. Edits come from the preset choice and the six value
 * fields. Each key is stored by TypedIntoField and judged by JudgeTypedField when the field is
 * left, and both write the task's words. DrawTiming, run by UpdatePage and by every paint of
 * CStaticTaskParTim, checks the timing, sets the task's timing-error flag, writes the description
 * and returns the layout that the picture paints. m_filling keeps the page's own refills from
 * counting as typing.
 */
#include "editors/ui/DlgTaskParTim.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <optional>

#include "common/ui/WxText.h"
#include "core/model/ExpModelTask.h"
#include "editors/TaskTextHelpers.h"
#include "editors/ui/RtfView.h"
#include "engine/library/TaskLibrary.h"
#include "include/qel/TaskLibraryInterface.h"

namespace qel {

namespace {

// The minimum height of the picture, used both by the page's layout and by the picture's own
// constructor.
constexpr int kPictureHeight = 80;
// Registered as typed fields in this order, which is the order their typed text is judged in.
constexpr int kValueFields[] = {CDlgTaskParTim::kIdSdLow,  CDlgTaskParTim::kIdSdHigh, CDlgTaskParTim::kIdVrLow,
                                CDlgTaskParTim::kIdVrHigh, CDlgTaskParTim::kIdIntLow, CDlgTaskParTim::kIdIntHigh};

// Unpacks a 0xRRGGBB value; for example, 0xFF8000 gives red 255, green 128 and blue 0.
wxColour Colour(uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The rich-text lines as a document: line ends become paragraph marks.
std::string DescriptionDocument(std::string lines) {
  // Each CRLF becomes "\par ", so "a\r\nb" turns into "a\par b". The search resumes at the
  // replaced spot, which is safe because the replacement contains no CRLF.
  for (size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at)) {
    lines.replace(at, 2, "\\par ");
  }
  return BuildRtfText(lines, true);
}

}  // namespace

CDlgTaskParTim::CDlgTaskParTim(wxWindow* parent, const EditorServices& services) : CDlgTaskParPage(parent, services) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* presetBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Task timing options");
  presetBox->GetStaticBox()->SetId(kIdPresetGroup);
  m_preset = new wxChoice(presetBox->GetStaticBox(), kIdPreset, wxDefaultPosition, wxSize(200, -1));
  presetBox->Add(m_preset, 0, wxALL, 2);
  top->Add(presetBox, 0, wxEXPAND | wxALL, 4);

  auto edit = [](wxWindow* parent, int id) {
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(70, -1));
  };
  // Read-only fields that show the option names UpdatePage fills in.
  auto name = [](wxWindow* parent, int id) {
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(120, -1), wxTE_READONLY);
  };
  auto* groups = new wxBoxSizer(wxHORIZONTAL);
  auto* sd = new wxStaticBoxSizer(wxVERTICAL, this, "Signal duration");
  sd->GetStaticBox()->SetId(kIdSdGroup);
  sd->Add(name(sd->GetStaticBox(), kIdSdName), 0, wxALL, 2);
  auto* sdRow = new wxBoxSizer(wxHORIZONTAL);
  // The value labels carry ids so UpdatePage can switch them between "value" and "values". The
  // valid label never changes, so it has no id.
  sdRow->Add(new wxStaticText(sd->GetStaticBox(), kIdSdValueLabel, "value ->"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             2);
  sdRow->Add(edit(sd->GetStaticBox(), kIdSdLow), 0, wxRIGHT, 2);
  sdRow->Add(edit(sd->GetStaticBox(), kIdSdHigh), 0);
  sd->Add(sdRow, 0, wxALL, 2);
  groups->Add(sd, 1, wxEXPAND | wxRIGHT, 4);

  auto* onset = new wxStaticBoxSizer(wxVERTICAL, this, "Signal onset");
  onset->GetStaticBox()->SetId(kIdOnsetGroup);
  onset->Add(name(onset->GetStaticBox(), kIdEventsName), 0, wxALL, 2);
  auto* vrRow = new wxBoxSizer(wxHORIZONTAL);
  vrRow->Add(new wxStaticText(onset->GetStaticBox(), wxID_ANY, "valid ->"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  vrRow->Add(edit(onset->GetStaticBox(), kIdVrLow), 0, wxRIGHT, 2);
  vrRow->Add(edit(onset->GetStaticBox(), kIdVrHigh), 0);
  onset->Add(vrRow, 0, wxALL, 2);
  groups->Add(onset, 1, wxEXPAND | wxRIGHT, 4);

  auto* interval = new wxStaticBoxSizer(wxVERTICAL, this, "Interval duration");
  interval->GetStaticBox()->SetId(kIdIntGroup);
  interval->Add(name(interval->GetStaticBox(), kIdIntName), 0, wxALL, 2);
  auto* intRow = new wxBoxSizer(wxHORIZONTAL);
  intRow->Add(new wxStaticText(interval->GetStaticBox(), kIdIntValueLabel, "value ->"), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  intRow->Add(edit(interval->GetStaticBox(), kIdIntLow), 0, wxRIGHT, 2);
  intRow->Add(edit(interval->GetStaticBox(), kIdIntHigh), 0);
  interval->Add(intRow, 0, wxALL, 2);
  groups->Add(interval, 1, wxEXPAND);
  top->Add(groups, 0, wxEXPAND | wxALL, 4);

  m_description = new CRtfView(this, kIdDescription, wxSize(-1, 110));
  top->Add(m_description, 1, wxEXPAND | wxALL, 4);
  m_picture = new CStaticTaskParTim(this, kIdPicture, this);
  m_picture->SetMinSize(wxSize(-1, kPictureHeight));
  top->Add(m_picture, 0, wxEXPAND | wxALL, 4);
  SetSizer(top);

  m_preset->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChoosePreset(m_preset->GetSelection()); });
  // A value is stored as it is typed; what the field holds is judged when it is left.
  for (int id : kValueFields) AddTypedField(static_cast<wxTextCtrl*>(FindWindow(id)));
  // The low signal-duration field and both interval fields get no fixed tip here, because
  // UpdatePage sets theirs from the task's timing.
  struct Tip {
    int id;
    const char* text;
  } tips[] = {{kIdSdName, "Currently selected signal duration option"},
              {kIdSdHigh, "High value of signal duration (ms)"},
              {kIdSdGroup, "Signal duration option"},
              {kIdPreset, "Select task timing options"},
              {kIdPresetGroup, "Task timing options"},
              {kIdVrLow, "Low value of valid response (ms)"},
              {kIdVrHigh, "High value of valid response (ms)"},
              {kIdIntName, "Currently selected interval duration option"},
              {kIdIntGroup, "Interval duration option"},
              {kIdOnsetGroup, "Signal onset option"},
              {kIdEventsName, "Currently selected signal onset option"},
              {kIdDescription, "Task timing description"},
              {kIdPicture, "Task timing layout"}};
  for (const Tip& t : tips) {
    if (wxWindow* w = FindWindow(t.id)) w->SetToolTip(t.text);
  }
  // This runs after the tips are set, so the captions copy them.
  ShowGroupToolTipsOnCaptions();
}

TimingInput CDlgTaskParTim::Input() const {
  TimingInput in;
  if (!m_task) return in;
  in.words = TimingWords::From(m_task->w);
  in.warning = (m_task->w.TaskFlags & kTaskFlagExtraWarning) != 0;
  // The start delay counts only when the extra-warning flag is set.
  in.startDelay = in.warning ? m_task->GetStartDelay() : 0;
  in.feedbackOn = FeedbackTypeOf(m_task->w.TaskFbk) != kFeedbackNone;
  in.hasResponseKeys = ResponseTypeOf(m_task->w.TaskType) != 0;
  return in;
}

void CDlgTaskParTim::UpdatePage() {
  CDlgTaskParPage::UpdatePage();
  // Set before any SetText, so the field changes below are not taken as typing.
  m_filling = true;
  m_hasTiming = false;
  m_preset->Clear();
  const bool applies = m_task && TimingApplies(m_task->w.TaskType, m_task->w.TaskFlags);
  TimingFields fields;
  std::string sdName, eventsName, intName;
  int presetCount = 0;
  int current = -1;
  if (applies) {
    const TimingWords t = TimingWords::From(m_task->w);
    const QelTaskDescription* description = m_task->GetTaskDescription();
    // Capped at kMaxPresets, as ChoosePreset is too, so list indices and preset indices agree.
    presetCount =
        description ? static_cast<int>(std::min<uint32_t>(description->presetCount, CTaskLibrary::kMaxPresets)) : 0;
    for (int i = 0; i < presetCount; ++i) {
      const QelTimingPreset& p = description->presets[i];
      m_preset->Append(FormatTimingCode(p.words[QelTimingPreset::kSDType], p.words[QelTimingPreset::kControl],
                                        p.words[QelTimingPreset::kIntType]));
    }
    // A preset is selected only when the library is loaded. FindTimingPreset may give -1, and then
    // nothing is selected.
    if (presetCount > 0 && m_task->IsLibraryLoaded()) {
      current = FindTimingPreset(description, m_task->w);
      m_preset->SetSelection(current);
    }
    sdName = GetSignalDurationName(t.sdType);
    eventsName = GetEventsIntervalName(t.control);
    intName = GetIntervalName(t.intType);
    // Words are shown as signed 32-bit numbers, so a word of 0xFFFFFFFF shows "-1".
    SetText(kIdSdLow, std::to_string(static_cast<int32_t>(t.sdLow)));
    SetText(kIdSdHigh, std::to_string(static_cast<int32_t>(t.sdHigh)));
    SetText(kIdVrLow, std::to_string(static_cast<int32_t>(t.vrLow)));
    SetText(kIdVrHigh, std::to_string(static_cast<int32_t>(t.vrHigh)));
    SetText(kIdIntLow, std::to_string(static_cast<int32_t>(t.intLow)));
    SetText(kIdIntHigh, std::to_string(static_cast<int32_t>(t.intHigh)));
    fields = VisibleTimingFields(t);
    m_hasTiming = true;
    // The interval tips depend on whether the onset is rate-controlled and on whether a high field
    // is shown.
    const bool rate = t.control == kEventsRate;
    FindWindow(kIdSdLow)->SetToolTip(fields.sdHigh ? "Low value of signal duration (ms)"
                                                   : "Value of signal duration (ms)");
    FindWindow(kIdIntLow)->SetToolTip(
        rate ? (fields.intHigh ? "Low value of events interval (ms)" : "Value of events rate (ms)")
             : (fields.intHigh ? "Low value of post response interval (ms)" : "Value of post response interval (ms)"));
    FindWindow(kIdIntHigh)
        ->SetToolTip(rate ? "High value of events interval (ms)" : "High value of post response interval (ms)");
  }
  SetText(kIdSdName, sdName);
  SetText(kIdEventsName, eventsName);
  SetText(kIdIntName, intName);
  SetText(kIdSdValueLabel, fields.sdHigh ? "values ->" : "value ->");
  SetText(kIdIntValueLabel, fields.intHigh ? "values ->" : "value ->");
  ShowControl(kIdSdLow, applies && fields.sdLow);
  ShowControl(kIdSdHigh, applies && fields.sdHigh);
  ShowControl(kIdIntLow, applies && fields.intLow);
  ShowControl(kIdIntHigh, applies && fields.intHigh);
  ShowControl(kIdVrLow, applies);
  ShowControl(kIdVrHigh, applies);
  // The fields stay enabled but become read-only when the operator may not edit.
  for (int id : {kIdSdLow, kIdSdHigh, kIdVrLow, kIdVrHigh, kIdIntLow, kIdIntHigh}) {
    if (auto* e = dynamic_cast<wxTextCtrl*>(FindWindow(id))) e->SetEditable(IsEditable());
  }
  // With a single preset that the task already matches (current 0), there is nothing to choose, so
  // the list is disabled. With current -1, including when the library is not loaded, any preset
  // can be applied.
  EnableControl(kIdPreset, presetCount > 0 && IsEditable() && (presetCount >= 2 || current < 0));
  for (int id : {kIdSdGroup, kIdSdName, kIdPreset, kIdPresetGroup, kIdOnsetGroup, kIdEventsName, kIdIntGroup,
                 kIdIntName, kIdDescription, kIdPicture, kIdSdValueLabel, kIdIntValueLabel}) {
    ShowControl(id, m_hasTiming);
  }
  m_descriptionLines = m_hasTiming ? BuildTimingDescription(TimingWords::From(m_task->w)) : std::string();
  // Called here to renew the description and the task's error flag; the returned layout is unused,
  // and the repaint draws it again.
  const wxSize size = m_picture->GetClientSize();
  DrawTiming(size.x, size.y);
  m_picture->Refresh();
  Layout();
  m_filling = false;
}

TimingPicture CDlgTaskParTim::DrawTiming(int width, int height) {
  // Without a task the description is cleared and no picture is made.
  if (!m_task) {
    m_description->SetRtf(kEmptyRtf);
    return {};
  }
  const TimingInput in = Input();
  const TimingCheck check = CheckTiming(in);
  std::string text = m_descriptionLines;
  // The check holds only for a task with a timing; its faults replace the description.
  const bool fault = m_hasTiming && check.AnyError();
  m_task->SetTimingError(fault);
  if (fault && !check.errorText.empty()) text = check.errorText;
  m_description->SetRtf(m_hasTiming ? DescriptionDocument(text) : std::string(kEmptyRtf));
  if (!m_hasTiming) return {};
  return LayoutTimingPicture(in, check, width, height);
}

void CDlgTaskParTim::ChoosePreset(int index) {
  // A read-only page ignores the choice, and the list keeps the selection the operator made until
  // the next refill.
  if (!m_task || !IsEditable()) return;
  const QelTaskDescription* description = m_task->GetTaskDescription();
  if (!description || index < 0 || index >= static_cast<int>(description->presetCount) ||
      index >= CTaskLibrary::kMaxPresets) {
    return;
  }
  // The preset's timing words replace the task's, and Edited marks the task modified and refills
  // the page.
  TimingWords::From(description->presets[index]).StoreInto(m_task->w);
  Edited();
}

void CDlgTaskParTim::EditValue(TimingField field, int32_t value) {
  if (!m_task || !IsEditable()) return;
  ApplyTimingEdit(m_task->w, field, value);
  Edited();
}

TimingField CDlgTaskParTim::FieldOf(int id) {
  // Any id other than the first five maps to the high interval field.
  return id == kIdSdLow    ? TimingField::kSdLow
         : id == kIdSdHigh ? TimingField::kSdHigh
         : id == kIdVrLow  ? TimingField::kVrLow
         : id == kIdVrHigh ? TimingField::kVrHigh
         : id == kIdIntLow ? TimingField::kIntLow
                           : TimingField::kIntHigh;
}

void CDlgTaskParTim::ShowStoredValue(int id) {
  if (!m_task || !m_hasTiming) return;
  SetText(id, std::to_string(static_cast<int32_t>(TimingFieldWord(m_task->w, FieldOf(id)))));
}

void CDlgTaskParTim::TypedIntoField(int id, bool started) {
  // A new typing session drops the previous snapshot, so the next step records a fresh start.
  if (started) m_typingStart.erase(id);
  if (m_filling || !m_task || !m_hasTiming || !IsEditable()) return;
  auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
  if (!edit) return;
  // try_emplace keeps the snapshot from the first key of a session; later keys reuse it.
  const TypingStart& start =
      m_typingStart.try_emplace(id, TypingStart{TimingWords::From(m_task->w), m_task->modified}).first->second;
  const TimingWords before = TimingWords::From(m_task->w);
  QelTaskWords typed = m_task->w;
  ApplyTypedTiming(typed, FieldOf(id), edit->GetValue().utf8_string(), start.words);
  const TimingWords after = TimingWords::From(typed);
  // A key that leaves the timing words unchanged does nothing.
  if (std::memcmp(&after, &before, sizeof after) == 0) return;
  after.StoreInto(m_task->w);
  // Back where the typing began, the task is as it was then.
  const bool asAtStart = std::memcmp(&after, &start.words, sizeof after) == 0;
  // Typing back to the starting words restores the modified flag from then. For example, typing
  // "5" and then deleting it leaves an unmodified task unmodified.
  SetModified(asAtStart ? start.modified != 0 : true);
  UpdatePageTypingInto(id);
}

std::string CDlgTaskParTim::JudgeTypedField(int id) {
  // The session's snapshot is taken out and cleared, whatever the outcome.
  const auto start = m_typingStart.find(id);
  const std::optional<TypingStart> atStart =
      start != m_typingStart.end() ? std::optional<TypingStart>(start->second) : std::nullopt;
  if (start != m_typingStart.end()) m_typingStart.erase(start);
  if (m_filling || !m_task || !m_hasTiming || !IsEditable()) return std::string();
  auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
  // A hidden field, or one that was never a field, is not judged.
  if (!edit || !edit->IsShown()) return std::string();
  const TimingField field = FieldOf(id);
  int32_t value = 0;
  const TimingEntry entry = ParseTimingEntry(field, edit->GetValue().utf8_string(), &value);
  if (entry == TimingEntry::kValue) {
    // (Each key stored it; a value set meanwhile by other means is set again.)
    if (static_cast<uint32_t>(value) != TimingFieldWord(m_task->w, field)) {
      EditValue(field, value);
    } else {
      ShowStoredValue(id);
    }
    return std::string();
  }
  // Nothing of it is stored: the field shows the value the task holds, as
  // it held it when the typing began.
  if (atStart) {
    QelTaskWords restored = m_task->w;
    ApplyTypedTiming(restored, field, std::string(), atStart->words);
    if (std::memcmp(&restored, &m_task->w, sizeof restored) != 0) {
      m_task->w = restored;
      SetModified(atStart->modified != 0);
      UpdatePage();
    }
  }
  ShowStoredValue(id);
  // Empty text is accepted silently; any other rejected text returns the field's message.
  return entry == TimingEntry::kEmpty ? std::string() : TimingEntryMessage(field);
}

std::string CDlgTaskParTim::Description() const { return m_description->GetRtf(); }

// The codes in list order, which is preset order.
std::vector<std::string> CDlgTaskParTim::PresetCodes() const {
  std::vector<std::string> codes;
  for (unsigned i = 0; i < m_preset->GetCount(); ++i) codes.push_back(m_preset->GetString(i).ToStdString());
  return codes;
}

// Gives -1 when no preset is selected.
int CDlgTaskParTim::SelectedPreset() const { return m_preset->GetSelection(); }

CStaticTaskParTim::CStaticTaskParTim(wxWindow* parent, int id, CDlgTaskParTim* owner)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(-1, kPictureHeight), wxBORDER_SUNKEN), m_owner(owner) {
  // A paint background style is needed for wxAutoBufferedPaintDC.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CStaticTaskParTim::OnPaint, this);
}

void CStaticTaskParTim::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  // DrawTiming runs on every paint at the current client size, which also renews the description
  // and the task's error flag.
  const TimingPicture p = m_owner->DrawTiming(size.x, size.y);
  using L = TimingLayout;
  wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
  font.SetPixelSize(wxSize(0, L::kFontHeight - 4));
  dc.SetFont(font);
  dc.SetBackgroundMode(wxTRANSPARENT);
  if (p.drawn) {
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.DrawLine(p.axisX0, p.axisY, p.axisX1, p.axisY);
    for (const TimingBar& b : p.bars) {
      const wxColour colour = Colour(b.rgb);
      if (b.hasBar && b.x1 > b.x0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        // Bars of zero width are skipped. The height counts both y0 and y1, so y0 10 and y1 19
        // fill 10 pixels.
        dc.DrawRectangle(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0 + 1);
      }
      if (b.label.empty()) continue;
      dc.SetTextForeground(colour);
      const wxSize text = dc.GetTextExtent(ToWx(b.label));
      const int bottom = b.labelRow == TimingBar::Row::kUpper ? L::kUpperLabelBottom : L::kLowerLabelBottom;
      // Labels are bottom-aligned on their row: the top is the row's bottom minus the text height.
      dc.DrawText(ToWx(b.label), b.x0, bottom - text.y);
    }
  }
  if (p.errorBanner) {
    dc.SetTextForeground(Colour(L::kRed));
    const wxSize text = dc.GetTextExtent(kTimingErrorBanner);
    // The error banner sits at the bottom left, one pixel in from the edge.
    dc.DrawText(kTimingErrorBanner, 1, size.y - 1 - text.y);
  }
}

}  // namespace qel
