// The control-state store Component.ctx: placement of windows and panels, grid column widths,
// tool-button states and control heights between runs, one INI section per kind of control, one
// key per control ("FormMain.plLeft"; "NoOwner.FormMain" for a window without owner).
#pragma once

#include "xfr/ini_store.h"

#include <string>
#include <vector>

namespace vek::xfr {

enum class CtxKind {
    DataGrid,   // columns with title captions
    Form,       // a window
    Panel,      // a panel inside a window
    StringGrid, // columns named by the text of their row-0 cell; column 0 is not kept
    ToolButton, // a button that stays down
    Other,      // not kept
};

struct CtxRect {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// One control as the store sees it; the widgets layer adapts real controls to it.
class CtxControl {
public:
    virtual ~CtxControl() = default;
    virtual CtxKind kind() const = 0;
    virtual std::string ownerName() const = 0; // empty when it has no owner
    virtual std::string name() const = 0;
    virtual int tag() const { return 0; }
    virtual CtxRect geometry() const { return {}; }
    virtual void setGeometry(const CtxRect&) {}
    virtual void setPosition(int /*top*/, int /*left*/) {}
    virtual std::vector<std::string> columnCaptions() const { return {}; }
    virtual std::vector<int> columnWidths() const { return {}; }
    virtual void setColumnWidth(int /*column*/, int /*width*/) {}
    virtual bool down() const { return false; }
    virtual void setDown(bool) {}
    virtual int height() const { return 0; }
};

// Form tags with a meaning for the store.
inline constexpr int kCtxTagKeepAll = 2;      // restore nothing
inline constexpr int kCtxTagPositionOnly = 4; // restore the position, keep the size

class ComponentCtx {
public:
    explicit ComponentCtx(IniStore& ini) : ini_(ini) {}

    // True after the last form or panel read found a complete entry and applied it.
    bool ok() const { return ok_; }
    // Kept for callers; no kind of control handled here uses it.
    void setCheckBoxDefault(bool value) { checkBoxDefault_ = value; }

    void read(CtxControl& control);
    void write(const CtxControl& control);
    void read(const std::vector<CtxControl*>& controls);
    void write(const std::vector<const CtxControl*>& controls);

    int readComponentHigh(const CtxControl& control) const;
    void writeComponentHigh(const CtxControl& control);

    static std::string GetIndentName(const CtxControl& control);

private:
    void readForm(CtxControl& control);
    void readPanel(CtxControl& control);
    void applyPlacement(CtxControl& control, const std::string& text);
    void readGrid(CtxControl& control, const char* section, int firstColumn);
    void writeGrid(const CtxControl& control, const char* section, int firstColumn);
    std::string value(const char* section, const CtxControl& control) const;

    IniStore& ini_;
    bool ok_ = false;
    bool checkBoxDefault_ = false;
};

} // namespace vek::xfr
