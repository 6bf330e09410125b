// The main window's size from its background picture and its place from the registry.
#include <gtest/gtest.h>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/userprefs.h"
#include "kit/classes.h"
#include "kit/skin.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

// The background picture's size in pixels; the window's client area must equal it exactly.
const int PictureWidth = 245;
const int PictureHeight = 369;

// Width of the frame allowance. For example, with a border of 1 and a frame of 4, 2*1 + 4 = 6, so
// the window is 245 + 6 = 251 wide.
int FrameX() { return 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME); }
int FrameY()
{
    // The height allowance also adds the caption and the one-row menu bar.
    return 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
           GetSystemMetrics(SM_CYMENU);
}
// Integer division drops the half pixel: on a screen 1024 wide, (1024 - 245) / 2 = 389.
int CentredX() { return (GetSystemMetrics(SM_CXSCREEN) - PictureWidth) / 2; }
int CentredY() { return (GetSystemMetrics(SM_CYSCREEN) - PictureHeight) / 2; }

// Creates the key under HKEY_LOCAL_MACHINE if it is missing. A failed ASSERT returns from this
// void helper before the value is written; the set's own result goes unchecked.
void StoreValue(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, ProgramKey, &key), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Stores a LONG as a 4-byte REG_BINARY, the type and size the program's read accepts.
void StoreBinary(const char* name, LONG value) { StoreValue(name, REG_BINARY, &value, sizeof(value)); }

RECT WindowRect(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Gives the placement key an access list that lets everyone read it, change that list and
// delete the key, but not write a value: the rights a user lacks under HKEY_LOCAL_MACHINE,
// which Wine never takes away from its user by itself. Null ACL: every right again. Does
// nothing when there is no key.
void SetPlacementAccess(bool readOnly)
{
    HKEY key;
    // The key is opened with WRITE_DAC alone, the one right needed to replace its access list.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProgramKey, 0, WRITE_DAC, &key) != ERROR_SUCCESS) return;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    // 128 bytes hold the ACL header (8), one allow ACE (8) and the everyone SID (12), 28 in all.
    alignas(DWORD) BYTE aclBytes[128];
    ACL* acl = reinterpret_cast<ACL*>(aclBytes);
    InitializeAcl(acl, sizeof(aclBytes), ACL_REVISION);
    AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | WRITE_DAC | DELETE, everyone);
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    // With readOnly the list holds the single allow entry; otherwise a null DACL is set.
    SetSecurityDescriptorDacl(&descriptor, TRUE, readOnly ? acl : nullptr, FALSE);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor), ERROR_SUCCESS);
    FreeSid(everyone);
    RegCloseKey(key);
}

// What the program's own write meets: the key opened or created, then the value set.
LONG TryToStorePlace()
{
    HKEY key;
    // The key is created first and the value set second, and the first failing status is returned.
    LONG status = RegCreateKeyA(HKEY_LOCAL_MACHINE, ProgramKey, &key);
    if (status != ERROR_SUCCESS) return status;
    LONG x = 1;
    status = RegSetValueExA(key, "WinX", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&x), sizeof(x));
    RegCloseKey(key);
    return status;
}

// One run of the program: where its window opens; then the window is moved away, hidden
// and the program ended, each of which tries to store the new place. Returns the rect it
// opened at, and counts the StoreSettings of the hide.
RECT OpenMoveHideAndEnd(size_t* storesOfTheHide)
{
    testprog::ForgetProgramRun();
    HWND hwnd = testprog::Start();
    // A failed start returns an all -1 rect, which no expected place matches.
    if (!hwnd) return RECT{-1, -1, -1, -1};
    RECT opened = WindowRect(hwnd);
    // Moved to 7,9 so that a place stored by the hide or the end would differ from the one the
    // window opened at.
    SetWindowPos(hwnd, nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SimClearRequests();
    testsession::HideWithClose(hwnd);
    *storesOfTheHide = testprog::RequestsNamed("StoreSettings").size();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(testsession::EndWithClose(hwnd), 0);
    return opened;
}

class Placement : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        // The placement code loads its picture through AppInstance, so each test points it back at
        // the program's module.
        AppInstance = testprog::Instance();
    }
    void TearDown() override
    {
        // Full access comes back before the key is cleared, so a read-only list from one test
        // cannot stay on the key.
        SetPlacementAccess(false);
        testprog::ClearPlacement();
    }
};

}  // namespace

TEST_F(Placement, TheFirstStartCentresTheWindowSizedToItsPictureAndFrame)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, CentredX());
    EXPECT_EQ(rc.top, CentredY());
    EXPECT_EQ(rc.right - rc.left, PictureWidth + FrameX());
    EXPECT_EQ(rc.bottom - rc.top, PictureHeight + FrameY());

    // The frame allowance leaves exactly the picture as client area.
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, PictureWidth);
    EXPECT_EQ(client.bottom, PictureHeight);
}

// X and Y are checked on their own. Read as unsigned, -10 and -1 exceed every screen limit and are
// replaced by the centre. A place is kept while place plus picture fits the screen; one pixel more
// centres it.
TEST_F(Placement, StoredCoordinatesAreCheckedAgainstTheScreenAsUnsignedValues)
{
    const int screenX = GetSystemMetrics(SM_CXSCREEN);
    const int screenY = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        LONG storedX, storedY;
        int expectX, expectY;
    } cases[] = {
        {100, 50, 100, 50},
        {0, 0, 0, 0},
        {-10, 50, CentredX(), 50},
        {100, -1, 100, CentredY()},
        {screenX - PictureWidth, screenY - PictureHeight, screenX - PictureWidth, screenY - PictureHeight},
        {screenX - PictureWidth + 1, screenY - PictureHeight + 1, CentredX(), CentredY()},
    };
    for (const Case& c : cases) {
        StoreBinary("WinX", c.storedX);
        StoreBinary("WinY", c.storedY);
        // A throwaway popup is enough, because PlaceMainWindow moves and sizes whatever window it
        // is given.
        HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        PlaceMainWindow(hwnd);
        RECT rc = WindowRect(hwnd);
        EXPECT_EQ(rc.left, c.expectX) << "stored x " << c.storedX;
        EXPECT_EQ(rc.top, c.expectY) << "stored y " << c.storedY;
        DestroyWindow(hwnd);
    }
}

TEST_F(Placement, ValuesOfTheWrongTypeOrSizeLeaveTheCentre)
{
    const DWORD dword = 100;
    const unsigned char shortValue[2] = {100, 0};
    const unsigned char longValue[8] = {100, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {"REG_DWORD", REG_DWORD, &dword, sizeof(dword)},
        {"2-byte binary", REG_BINARY, shortValue, sizeof(shortValue)},
        {"8-byte binary", REG_BINARY, longValue, sizeof(longValue)},
        {"string", REG_SZ, "100", 4},
    };
    // Only a 4-byte REG_BINARY is accepted: REG_DWORD and the string "100" (4 bytes with its
    // terminator) have the right size but the wrong type, and the binary cases have the wrong
    // size.
    for (const Case& c : cases) {
        StoreValue("WinX", c.type, c.data, c.size);
        StoreValue("WinY", c.type, c.data, c.size);
        HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        PlaceMainWindow(hwnd);
        RECT rc = WindowRect(hwnd);
        EXPECT_EQ(rc.left, CentredX()) << c.what;
        EXPECT_EQ(rc.top, CentredY()) << c.what;
        DestroyWindow(hwnd);
    }
}

TEST_F(Placement, ReadRegistryBinaryGivesTheDefaultUntouchedWhenTheValueIsRejected)
{
    const LONG fallback = 1234;
    LONG out = 0;
    // With no key, the read returns 0 and copies the fallback into the output.
    EXPECT_EQ(ReadRegistryBinary("WinX", &fallback, &out, sizeof(out)), 0);  // no key
    EXPECT_EQ(out, 1234);

    const unsigned char shortValue[2] = {7, 7};
    StoreValue("WinX", REG_BINARY, shortValue, sizeof(shortValue));
    out = 0;
    EXPECT_EQ(ReadRegistryBinary("WinX", &fallback, &out, sizeof(out)), 0);
    EXPECT_EQ(out, 1234);

    // Once a 4-byte binary value is written, the read accepts it and returns 1.
    WriteRegistryBinary("WinX", &fallback, sizeof(fallback));
    out = 0;
    EXPECT_EQ(ReadRegistryBinary("WinX", &fallback, &out, sizeof(out)), 1);
    EXPECT_EQ(out, 1234);
}

TEST_F(Placement, TheProgramOpensWhereItWasWhenItsWindowWasDestroyed)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    SetWindowPos(hwnd, nullptr, 12, 34, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The posted close destroys the window inside the loop; the place stored then decides the
    // second start.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    RunProgram(testprog::Instance());

    hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, 12);
    EXPECT_EQ(rc.top, 34);
}

TEST_F(Placement, WithoutItsPictureTheWindowStillOpensCentredAtThePanelsSize)
{
    testui::MessageBoxCloser boxes;
    // The kit is started by hand because the program's own start is not used here.
    KitStartup(testprog::Instance());
    // A module without the program's bitmaps.
    AppInstance = GetModuleHandleA("kernel32.dll");
    HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PlaceMainWindow(hwnd);
    EXPECT_EQ(BackgroundBitmap, nullptr);
    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, CentredX());
    EXPECT_EQ(rc.top, CentredY());
    // The size still comes out as the picture plus the frame, so it does not depend on the bitmap
    // having loaded.
    EXPECT_EQ(rc.right - rc.left, PictureWidth + FrameX());
    EXPECT_EQ(rc.bottom - rc.top, PictureHeight + FrameY());
    // The missing picture is reported once, with caption "NotFound" and text "background".
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "NotFound");
    EXPECT_EQ(boxes.Boxes()[0].text, "background");
    DestroyWindow(hwnd);
    KitShutdown();
}

TEST_F(Placement, TheBackgroundIsPaintedFromItsPicture)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // A press on the tray icon shows the window so that it can paint.
    SendMessageA(hwnd, WM_USER, 0x507, WM_LBUTTONDOWN);
    UpdateWindow(hwnd);
    testui::Pump();
    testui::Picture picture = testui::PictureOf(BackgroundBitmap);
    testui::Picture screen = testui::CaptureClient(hwnd);
    ASSERT_EQ(screen.width, picture.width);
    // Where no control sits (the banner's top rows), the window shows the picture itself.
    for (int x = 0; x < picture.width; x += 7) {
        EXPECT_EQ(screen.At(x, 2), picture.At(x, 2)) << "x " << x;
    }
}

TEST_F(Placement, WhenItsValuesCannotBeWrittenNothingIsReportedAndTheNextStartUsesThePlaceStoredBefore)
{
    StoreBinary("WinX", 100);
    StoreBinary("WinY", 50);
    // The stored place 100,50 is written first, then the key is made read-only.
    SetPlacementAccess(true);
    ASSERT_EQ(TryToStorePlace(), ERROR_ACCESS_DENIED) << "the write must really fail";
    testui::MessageBoxCloser boxes;

    for (int run = 0; run < 2; ++run) {
        size_t stores = 0;
        RECT rc = OpenMoveHideAndEnd(&stores);
        EXPECT_EQ(rc.left, 100) << "run " << run;
        EXPECT_EQ(rc.top, 50) << "run " << run;
        // Each hide still sends one StoreSettings, because the card keeps the settings even when
        // the registry write fails.
        EXPECT_EQ(stores, 1u) << "the card still keeps the settings";
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Placement, WhenTheKeyCannotBeCreatedTheWindowIsCentredAndNothingIsStoredOrReported)
{
    // A key deleted while still open stands in for HKEY_LOCAL_MACHINE: nothing can be
    // opened or created under it.
    const char scratch[] = "Software\\OstraPlacementTest";
    HKEY gone;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, scratch, &gone), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, scratch), ERROR_SUCCESS);
    // For this process, HKEY_LOCAL_MACHINE now stands for the deleted key.
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, gone), ERROR_SUCCESS);
    ASSERT_NE(TryToStorePlace(), ERROR_SUCCESS) << "the key must really be impossible to create";
    testui::MessageBoxCloser boxes;

    for (int run = 0; run < 2; ++run) {
        size_t stores = 0;
        RECT rc = OpenMoveHideAndEnd(&stores);
        EXPECT_EQ(rc.left, CentredX()) << "run " << run;
        EXPECT_EQ(rc.top, CentredY()) << "run " << run;
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    // The override is undone before the handle is closed, so the check below looks at the real
    // HKEY_LOCAL_MACHINE.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(gone);
    HKEY key;
    EXPECT_NE(RegOpenKeyA(HKEY_LOCAL_MACHINE, ProgramKey, &key), ERROR_SUCCESS) << "nothing was stored";
}
