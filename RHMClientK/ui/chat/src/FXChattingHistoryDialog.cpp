#include "chat/FXChattingHistoryDialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "chat/FXMemoList.h"
#include "chat/MemoBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"

FXColor HistoryRowColour(const chat::UMemo& record, std::string_view avatarName)
{
    if (record.sender && *record.sender == chat::kSystemSender) return FXChattingHistoryDialog::kSystemColour;
    if (record.tag && *record.tag == chat::kPartyTag) return FXChattingHistoryDialog::kPartyColour;
    if (record.sender && *record.sender == avatarName) return FXChattingHistoryDialog::kOwnColour;
    return FXChattingHistoryDialog::kOtherColour;
}

TFX_IMPLEMENT(FXChattingHistoryDialog, FXSkinDialog, nullptr, 0)

namespace {

// Records of the first run read from the store: about half the kept height of
// one-line rows, so a full list takes two walks.
constexpr int kFirstRun = 128;

} // namespace

FXChattingHistoryDialog::FXChattingHistoryDialog(FXApp* app, const FXDialogSkin& skin,
                                                 const FXChattingHistoryPictures& pictures, chat::UMemoBox& store,
                                                 IChatHistoryHost& host)
    : FXSkinDialog(app, "", skin, DECOR_NONE, 0, 0, kWidth, kHeight, 0, 0, kWidth, kTitleHeight), m_store(&store),
      m_host(&host)
{
    constexpr FXint kBodyHeight = kHeight - kTitleHeight;
    constexpr FXint kSide = 10, kBottom = 9;
    constexpr FXint kInnerWidth = kWidth - 2 * kSide, kInnerHeight = kBodyHeight - kBottom;
    auto* body = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kBodyHeight, 0, 0, 0, 0, 0, 0);
    new FXLabel(body, "", pictures.left, LAYOUT_EXPLICIT, 0, 0, kSide, kBodyHeight, 0, 0, 0, 0);
    new FXLabel(body, "", pictures.right, LAYOUT_EXPLICIT, kWidth - kSide, 0, kSide, kBodyHeight, 0, 0, 0, 0);
    new FXLabel(body, "", pictures.bottom, LAYOUT_EXPLICIT, kSide, kInnerHeight, kInnerWidth, kBottom, 0, 0, 0, 0);
    auto* frame = new FXHorizontalFrame(body, LAYOUT_EXPLICIT, kSide, 0, kInnerWidth, kInnerHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(kFrameColour);
    constexpr FXint kPadX = 3, kPadY = 2;
    auto* inner =
        new FXVerticalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, kPadX, kPadX, kPadY, kPadY, 0, 0);
    inner->setBackColor(kFrameColour);
    // Sized now, so that rows measured before the first layout wrap as they will show.
    m_list = new FXMemoList(inner, 0, nullptr, 0, kListOptions | LAYOUT_FILL_X, 0, 0, kInnerWidth - 2 * kPadX,
                            kInnerHeight - 2 * kPadY, true, 0);
    m_list->setBackColor(kFrameColour);
    m_list->setTextColor(kTextColour);
    m_list->verticalScrollBar()->setColors(kBarColour, kBarShadowColour);
}

void FXChattingHistoryDialog::AddLine(const std::string& sender, const std::string& text,
                                      const std::optional<std::string>& tag)
{
    AddRecord(chat::UMemo(sender, std::nullopt, m_host->Now(), tag, text));
}

void FXChattingHistoryDialog::AddRecord(const chat::UMemo& record)
{
    const int64_t droppedBefore = m_store->DroppedRecords();
    const bool stored = m_store->Append(record);
    // The store may have dropped its oldest records to stay inside its bounds: the
    // numbers counted here move down with them.
    const auto dropped = static_cast<int>(std::max<int64_t>(m_store->DroppedRecords() - droppedBefore, 0));
    m_count = std::max(m_count - dropped, 0) + (stored ? 1 : 0);
    m_first = std::max(m_first - dropped, 1);
    // A record the store refused leaves the rows as they were. A stored one is shown
    // as given, which is what the store now holds as its newest: read back, it would
    // cost a walk of the whole index for every line.
    if (!stored) return;
    m_current = false;
    if (m_filled) appendNewest(record);
}

bool FXChattingHistoryDialog::appendRecord(int n)
{
    std::unique_ptr<chat::UMemo> record = m_store->GetRecord(n);
    if (!record) return false;
    appendRow(*record);
    return true;
}

void FXChattingHistoryDialog::appendRow(const chat::UMemo& record)
{
    m_list->appendItem(new SorvikListMemoItem(record, HistoryRowColour(record, m_host->AvatarName())));
    m_rowsHeight += m_list->rowHeight(m_list->getNumItems());
    trim();
}

void FXChattingHistoryDialog::trim()
{
    // The newest row stays even when it alone is taller than the kept height (a long
    // notice), as a showing keeps it: a line that arrives is always seen.
    while (m_rowsHeight >= kKeptHeight && m_list->getNumItems() > 1) {
        m_rowsHeight -= m_list->rowHeight(1);
        m_list->removeItem(0);
        ++m_first;
    }
}

void FXChattingHistoryDialog::show()
{
    if (m_current) return;
    if (!m_filled) {
        m_rowsHeight = 0;
        const std::string self = m_host->AvatarName();
        // Newest first until the rows fill the kept height. The records come from the
        // store in runs, each one walk of its index, the runs doubling: a few walks
        // whatever the number of rows, not one per row.
        int batch = kFirstRun;
        bool full = false;
        for (int last = m_count; !full && last >= m_first; batch = batch < (1 << 20) ? batch * 2 : batch) {
            const int first = std::max(m_first, last - batch + 1);
            std::vector<std::unique_ptr<chat::UMemo>> run = m_store->GetRecords(first, last);
            // A run cut short is missing its newest record: no row past it is shown.
            if (static_cast<int>(run.size()) != last - first + 1) break;
            for (int k = static_cast<int>(run.size()) - 1; k >= 0; --k) {
                const chat::UMemo& record = *run[static_cast<size_t>(k)];
                m_list->insertItem(0, new SorvikListMemoItem(record, HistoryRowColour(record, self)));
                m_rowsHeight += m_list->rowHeight(1);
                if (m_rowsHeight >= kKeptHeight) {
                    m_first = first + k;
                    full = true;
                    break;
                }
            }
            last = first - 1;
        }
    } else {
        appendRecord(m_count);
    }
    m_filled = true;
    if (m_firstShow) {
        m_placeX = 0;
        m_placeY = m_host->TopBarBottom();
    } else {
        m_placeX = m_x;
        m_placeY = m_y;
    }
    position(m_placeX, m_placeY, kWidth, kHeight, m_host->ScreenModeFlag() ? 0 : 1);
    FXSkinDialog::show();
    raise();
    m_list->scrollToEnd();
    m_firstShow = false;
    m_current = true;
}

void FXChattingHistoryDialog::hide()
{
    m_filled = false;
    m_current = false;
    m_list->clearItems();
    m_rowsHeight = 0;
    FXSkinDialog::hide();
}

void FXChattingHistoryDialog::appendNewest(const chat::UMemo& record)
{
    if (m_current) return;
    appendRow(record);
    // Keeps the dialog's place and size while it lays out again.
    position(m_x, m_y, m_width, m_height, 1);
    m_filled = true;
    m_list->scrollToEnd();
    m_current = true;
}

void FXChattingHistoryDialog::pageUp()
{
    if (!m_filled) return;
    m_list->setPosition(m_list->getXPosition(), m_list->getYPosition() + m_list->verticalScrollBar()->getPage());
}

void FXChattingHistoryDialog::pageDown()
{
    if (!m_filled) return;
    m_list->setPosition(m_list->getXPosition(), m_list->getYPosition() - m_list->verticalScrollBar()->getPage());
}

void FXChattingHistoryDialog::toTop()
{
    if (!m_filled) return;
    m_list->setPosition(m_list->getXPosition(), 0);
}

void FXChattingHistoryDialog::toEnd()
{
    if (!m_filled) return;
    m_list->scrollToEnd();
}
