// Resource ids of the program: menu, accelerators, icons, strings, dialog and commands.
#pragma once

#define IDS_OSTRAPAN_ALT      103   // "OstraPan" (unused)
#define IDS_HELLO             106   // "Hello World!" (unused)
#define IDS_CLASS_NAME        109   // the main window class name

#define IDD_ABOUT             103   // never shown
#define IDI_LARGE             107   // class icon, 16x16 and 32x32
#define IDI_SMALL             108   // small class icon and tray icon
#define IDM_MAIN              109   // main menu
#define IDA_MAIN              109   // accelerators
#define IDD_PRESET_NAME       110   // "Save current settings as": a preset's name

// Controls of the preset's name dialog.
#define IDC_PRESET_NAME_LABEL 1001
#define IDC_PRESET_NAME       1002

// Commands.
#define IDC_REAPPLY           104   // Alt+"?" and Alt+"/": no item, applies the settings again
#define IDC_EXIT              105
#define IDC_WHEEL_1           32772
#define IDC_WHEEL_4           32773
#define IDC_WHEEL_8           32774
#define IDC_WHEEL_16          32775 // no menu item
#define IDC_FACTORY_DEFAULT   32776
#define IDC_ALWAYS_ON_TOP     32777
#define IDC_WHEEL_2           32778
#define IDC_RATE_48000        32781
#define IDC_RATE_44100        32782
#define IDC_RATE_32000        32783
#define IDC_LATENCY_128       32784
#define IDC_LATENCY_256       32785
#define IDC_LATENCY_512       32786
#define IDC_LATENCY_64        32788
#define IDC_LATENCY_1024      32789
#define IDC_LATENCY_2048      32790
#define IDC_LATENCY_48        32791
#define IDC_RATE_LOCK         32815
#define IDC_REMOTE_OSC        32816 // "Remote control (OSC)"
#define IDC_ZOOM_AUTO         32820 // "&Zoom": Auto, then 100 % to 400 % (IDC_ZOOM_AUTO + factor)
#define IDC_ZOOM_100          32821
#define IDC_ZOOM_200          32822
#define IDC_ZOOM_300          32823
#define IDC_ZOOM_400          32824
#define IDC_HOTKEY            32830 // the global hotkey, on or off
#define IDC_UNDO              32840 // "&Undo ..." (Ctrl+Z)
#define IDC_REDO              32841 // "&Redo ..." (Ctrl+Y)
#define IDC_PRESET_SAVE       32842 // "&Save current settings as..."
#define IDC_PRESET_FOLDER     32843 // "&Open presets folder"
#define IDC_PRESET_NONE       32844 // "(no presets)", greyed, while the folder holds none
// The presets in alphabetical order, each at IDC_PRESET_1 + its place (Ctrl+1 to Ctrl+9 for
// the first nine), and each one's item of "&Delete preset" at IDC_PRESET_DELETE_1 + its place.
#define IDC_PRESET_1          33000
#define IDC_PRESET_2          33001
#define IDC_PRESET_3          33002
#define IDC_PRESET_4          33003
#define IDC_PRESET_5          33004
#define IDC_PRESET_6          33005
#define IDC_PRESET_7          33006
#define IDC_PRESET_8          33007
#define IDC_PRESET_9          33008
#define IDC_PRESET_DELETE_1   33200
