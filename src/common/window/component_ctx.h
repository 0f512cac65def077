// The control-state store Component.ctx: placement of windows and panels, grid column widths,
// tool-button states and control heights between runs, one INI section per kind of control, one
// key per control ("FormMain.plLeft"; "NoOwner.FormMain" for a window without owner). Any
// program's windows may keep their controls' state here; positions use the rectangle of the
// window placement (form_placement.h).
#pragma once

#include "common/window/form_placement.h"
#include "platform/files/ini_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek::common {

inline constexpr const char* kComponentCtxFile = "Component.ctx";

// The file read for a run; a missing or unreadable one reads as empty.
platform::IniDocument LoadComponentCtx(const std::filesystem::path& path);
// False when the file could not be written; the state is then simply not kept.
bool SaveComponentCtx(const std::filesystem::path& path, const platform::IniDocument& ini);

enum class CtxKind {
    DataGrid,   // columns with title captions
    Form,       // a window
    Panel,      // a panel inside a window
    StringGrid, // columns named by the text of their row-0 cell; column 0 is not kept
    ToolButton, // a button that stays down
    Other,      // not kept
};

// One control as the store sees it; the widgets layer adapts real controls to it.
class CtxControl {
public:
    virtual ~CtxControl() = default;
    virtual CtxKind Kind() const = 0;
    virtual std::string OwnerName() const = 0; // empty when it has no owner
    virtual std::string Name() const = 0;
    virtual int Tag() const { return 0; }
    virtual FormRect Geometry() const { return {}; }
    virtual void SetGeometry(const FormRect&) {}
    virtual void SetPosition(int /*top*/, int /*left*/) {}
    virtual std::vector<std::string> ColumnCaptions() const { return {}; }
    virtual std::vector<int> ColumnWidths() const { return {}; }
    virtual void SetColumnWidth(int /*column*/, int /*width*/) {}
    virtual bool Down() const { return false; }
    virtual void SetDown(bool) {}
    virtual int Height() const { return 0; }
};

// Form tags with a meaning for the store.
inline constexpr int kCtxTagKeepAll = 2;      // restore nothing
inline constexpr int kCtxTagPositionOnly = 4; // restore the position, keep the size

class ComponentCtx {
public:
    explicit ComponentCtx(platform::IniDocument& ini) : ini_(ini) {}

    // True after the last form or panel read found a complete entry and applied it.
    bool Ok() const { return ok_; }
    // Kept for callers; no kind of control handled here uses it.
    void SetCheckBoxDefault(bool value) { checkBoxDefault_ = value; }

    void Read(CtxControl& control);
    void Write(const CtxControl& control);
    void Read(const std::vector<CtxControl*>& controls);
    void Write(const std::vector<const CtxControl*>& controls);

    int ReadComponentHigh(const CtxControl& control) const;
    void WriteComponentHigh(const CtxControl& control);

    static std::string GetIndentName(const CtxControl& control);

private:
    void ReadForm(CtxControl& control);
    void ReadPanel(CtxControl& control);
    void ApplyPlacement(CtxControl& control, const std::string& text);
    void ReadGrid(CtxControl& control, const char* section, int firstColumn);
    void WriteGrid(const CtxControl& control, const char* section, int firstColumn);
    std::string Value(const char* section, const CtxControl& control) const;
    // A value the file cannot hold (a line break in a control name) is not kept.
    void Put(const char* section, const CtxControl& control, const std::string& value);

    platform::IniDocument& ini_;
    bool ok_ = false;
    bool checkBoxDefault_ = false;
};

} // namespace vek::common
