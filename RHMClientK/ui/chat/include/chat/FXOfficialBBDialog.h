// The official board: the operator's notices, one article at a time (date, title and
// body fetched from the server by number), stepping to the previous and next article,
// and a list page. The server announces the newest article's number; the main window
// opens and closes the board from its notice line and asks it for an unread row.
#pragma once

#include <functional>
#include <string>

#include "platform/OleDateTime.h"
#include "tarvofox/FXTopWindow.h"

class FXButtonEx;
class FXFont;
class FXTableItem;
class FXTableList;
class FXText;
class FXVerticalFrame;

namespace chat {

struct OfficialArticle {
    COleDateTime date;
    std::string title;
    std::string body;
};

class IOfficialBBCalls {
public:
    virtual ~IOfficialBBCalls() = default;
    // GetOfficialBBArticle: true when the call went through and the article was found.
    virtual bool GetArticle(int number, OfficialArticle& out) = 0;
};

// The newest article the server announced; -1 before any.
int LatestOfficialArticle();
void SetLatestOfficialArticle(int number);

// "[2026-03-04]": the year's last two digits after "20".
std::string ArticleDateText(const COleDateTime& date);

} // namespace chat

class FXOfficialBBDialog : public FXDialogBox {
    TFX_DECLARE(FXOfficialBBDialog)
public:
    enum {
        ID_TITLE_STRIP = 49,
        ID_LIST_PAGE = 53,
        ID_PREV = 54,
        ID_NEXT = 55,
        ID_OPEN_ITEM = 56,
        ID_LIST = 57,
        ID_DELETE = 58,
    };
    enum Page { kListPage = 0, kArticlePage = 1 };
    static constexpr FXint kWidth = 228, kHeight = 221;
    static constexpr FXint kTitleWidth = 203;
    static constexpr int kRowsPerStep = 9;
    static constexpr FXColor kStripColour = 0xFF85B78F, kBandColour = 0xFFAFDCB5, kOddBandColour = 0xFF98C89E;
    static constexpr FXColor kHeadColour = 0xFF3F553D, kArticleColour = 0xFF1155B6, kFrameColour = 0xFF77937C;
    static constexpr FXColor kLabelColour = 0xFF424A52;

    // onHidden: what hiding tells the main window (its board notice is refreshed).
    FXOfficialBBDialog(FXApp* app, chat::IOfficialBBCalls& calls, std::function<void()> onHidden = {});
    ~FXOfficialBBDialog() override;

    // Opens on the article page.
    void show() override;
    void hide() override;
    // Shows the newest article announced (an empty page when there is none).
    void ShowArticle();
    // The first list row whose read mark (its fourth data word) is 0; null for none.
    FXTableItem* FindUnreadItem() const;
    void SetPage(int page);

    int GetPage() const { return m_page; }
    int GetShownArticle() const { return m_shown; }
    int GetScrollStep() const { return m_step; }
    const std::string& GetDateText() const { return m_date; }
    const std::string& GetTitleText() const { return m_title; }
    std::string GetBodyText() const;
    FXTableList* GetList() const { return m_list; }
    FXButtonEx* GetButton(FXuint id) const;

    long onCmdListPage(FXObject*, FXSelector, void*);
    long onCmdPrev(FXObject*, FXSelector, void*);
    long onCmdNext(FXObject*, FXSelector, void*);
    long onCmdOpenItem(FXObject*, FXSelector, void*);
    long onDoubleClickList(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXOfficialBBDialog() = default;

private:
    // Fetches the article; false (nothing changed) when refused.
    bool fetch(int number);
    void clearArticle();
    void step(int delta);
    FXFont* titleFont() const;

    chat::IOfficialBBCalls* m_calls = nullptr;
    std::function<void()> m_onHidden;
    int m_page = kListPage;
    FXVerticalFrame* m_listFrame = nullptr;
    FXVerticalFrame* m_articleFrame = nullptr;
    FXButtonEx* m_eyeButton = nullptr;
    FXButtonEx* m_listButton = nullptr;
    FXButtonEx* m_deleteButton = nullptr;
    FXButtonEx* m_prevButton = nullptr;
    FXButtonEx* m_nextButton = nullptr;
    FXTableList* m_list = nullptr;
    FXText* m_body = nullptr;
    std::string m_date;
    std::string m_title;
    int m_step = 0;
    int m_shown = 100000;
};
