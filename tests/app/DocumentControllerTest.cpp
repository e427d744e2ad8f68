// The document controller: the welcome gate before the first untitled document and never before
// a launch with a file, the one document every request returns, and File > Open Recent.
#include "OpenWindowFixture.h"

#include "app/OpenRecentMenu.h"
#include "app/services/WelcomeScreenService.h"

#include <QMenu>

using namespace openwindow;

namespace {

// Notes when the gate was asked, and whether the document existed by then.
class RecordingWelcome : public WelcomeScreenService {
public:
    // It keeps the controller so each gate run can check whether the document already exists.
    explicit RecordingWelcome(const QKDocumentController& documents) : documents_(documents) {}

    // Each run answers true and never calls the callback.
    bool showWelcomeScreenIfNeededWithCallback(std::function<void()> /*callback*/) override
    {
        ++gateRuns;
        // The flag is sticky: once any gate run has seen the document, it stays true.
        documentExistedAtGate = documentExistedAtGate || documents_.document() != nullptr;
        return true;
    }
    void showWelcomeScreen() override { ++menuShows; }

    int gateRuns = 0;
    int menuShows = 0;
    bool documentExistedAtGate = false;

private:
    const QKDocumentController& documents_;
};

class DocumentController : public OpenWindowFixture {
protected:
    // It builds a fresh controller with the given launch arguments and hands the recorder over to
    // it. The returned reference lives as long as that controller.
    RecordingWelcome& makeController(const QStringList& arguments = {"quorvel"})
    {
        documentController = std::make_unique<QKDocumentController>(
            AppContext{defaults.get(), arguments, menu.get()});
        auto welcome = std::make_unique<RecordingWelcome>(*documentController);
        // The reference is taken before the move, because the unique_ptr is empty afterwards.
        RecordingWelcome& recording = *welcome;
        documentController->setWelcomeScreen(std::move(welcome));
        return recording;
    }

    // After a request made the document, the fixture's helpers reach its window.
    void adoptDocument() { document = documentController->document(); }

    QMenu* openRecent()
    {
        // The submenu is found through its tag in the main menu.
        return MainMenu::submenu(menu->itemWithTag(MainMenu::kOpenRecentMenuTag));
    }
};

// The gate runs once for a launch without files and once for Open with no document. It does not
// run for a launch with files, for a plug-in launch given "-TLPluginMode", or for a file from
// another launch.
TEST_F(DocumentController, TheWelcomeGateComesBeforeTheFirstUntitledDocumentOnly)
{
    struct Case {
        const char* name;
        std::function<void(QKDocumentController&)> request;
        bool pluginMode;
        int gateRuns;
    };
    const QUrl coffee = QUrl::fromLocalFile(dataFile("coffee.png"));
    const Case cases[] = {
        {"a launch without files", [](QKDocumentController& c) { c.finishLaunching({}); }, false,
         1},
        {"a launch with files",
         [&](QKDocumentController& c) {
             // The same URL given twice still yields one document.
             c.finishLaunching({coffee, coffee});
         },
         false, 0},
        {"a plug-in launch", [&](QKDocumentController& c) { c.finishLaunching({coffee}); }, true,
         0},
        {"Open with no document", [](QKDocumentController& c) { c.openDocument(); }, false, 1},
        {"a file from another launch",
         [&](QKDocumentController& c) { c.openDocumentWithContentsOfURL(coffee); }, false, 0},
    };
    // Each case builds its own controller, and TearDown runs by hand with the document pointer
    // reset, so no case inherits the previous one's window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWelcome& welcome = makeController(
            c.pluginMode ? QStringList{"quorvel", "-TLPluginMode"} : QStringList{"quorvel"});
        c.request(*documentController);
        adoptDocument();
        ASSERT_NE(document, nullptr) << "every request makes the one document";
        // Counts are read only after any opening has finished.
        ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
        EXPECT_EQ(welcome.gateRuns, c.gateRuns);
        EXPECT_FALSE(welcome.documentExistedAtGate) << "the gate runs before the window";
        TearDown();
        document = nullptr;
    }
}

TEST_F(DocumentController, OneDocumentAnswersEveryLaterRequest)
{
    RecordingWelcome& welcome = makeController();
    MyDocument& first = documentController->openUntitledDocumentAndDisplay();
    adoptDocument();
    // Once a document exists, making another untitled one returns null, and opening one returns
    // the same document.
    EXPECT_EQ(documentController->makeUntitledDocumentOfType("public.image"), nullptr);
    EXPECT_EQ(&documentController->openUntitledDocumentAndDisplay(), &first);
    EXPECT_EQ(welcome.gateRuns, 2) << "with a document open the gate shows again on such a request";
    EXPECT_EQ(&documentController->openDocumentWithContentsOfURL(
                  QUrl::fromLocalFile(dataFile("coffee.png"))),
              &first);
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_FALSE(documentController->hasEditedDocuments());

    // The Help menu's command shows the welcome window through the same service.
    QMenu* help = MainMenu::submenu(menu->itemWithTag(MainMenu::kHelpMenuTag));
    // The command is found by its action name; the last match wins.
    QAction* item = nullptr;
    for (QAction* candidate : help->actions()) {
        if (MainMenu::actionName(candidate) == "showWelcomeScreen")
            item = candidate;
    }
    ASSERT_NE(item, nullptr);
    // Validation runs first, so the item's enabled state reflects the controller before it is
    // performed.
    menu->validateMenu(help);
    EXPECT_TRUE(item->isEnabled());
    menu->performItem(item);
    EXPECT_EQ(welcome.menuShows, 1);
}

TEST_F(DocumentController, OpenRecentListsTheRecentFilesOpensThemAndClears)
{
    makeController();
    // The launch opens coffee.png and chelsea.png is opened after it, so chelsea.png is listed
    // first.
    documentController->finishLaunching({QUrl::fromLocalFile(dataFile("coffee.png"))});
    adoptDocument();
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    openAndWait(dataFile("chelsea.png"));

    QMenu* recent = openRecent();
    ASSERT_NE(recent, nullptr);
    // The menu rebuilds its items when it is about to show.
    emit recent->aboutToShow();
    QStringList titles;
    QAction* coffeeItem = nullptr;
    QAction* clear = nullptr;
    // Separators are skipped, so only titled items are collected.
    for (QAction* item : recent->actions()) {
        if (item->isSeparator())
            continue;
        titles.append(item->text());
        if (OpenRecentMenu::documentURL(item) == QUrl::fromLocalFile(dataFile("coffee.png")))
            coffeeItem = item;
        if (MainMenu::actionName(item) == OpenRecentMenu::kClearAction)
            clear = item;
    }
    EXPECT_EQ(titles, (QStringList{"chelsea.png", "coffee.png", "Clear Menu"}))
        << "the latest first";
    ASSERT_NE(coffeeItem, nullptr);
    EXPECT_TRUE(coffeeItem->isEnabled());
    menu->performItem(coffeeItem);
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(dataFile("coffee.png")));

    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isEnabled());
    // After clearing, the recent list is empty and the rebuilt menu holds only the disabled Clear
    // Menu item.
    menu->performItem(clear);
    EXPECT_TRUE(documentController->recentDocumentURLs().isEmpty());
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_FALSE(recent->actions().first()->isEnabled()) << "Clear Menu with nothing to clear";
}

} // namespace
