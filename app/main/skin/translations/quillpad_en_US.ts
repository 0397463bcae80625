<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Save As...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Copy Image</source>
        <translation>&amp;Copy Image</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Edit Scan...</source>
        <translation>Edit Scan...</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Show Guidance</source>
        <translation>Show Guidance</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Online Help...</source>
        <translation>Online Help...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>Copy Text</source>
        <translation>Copy Text</translation>
    </message>
    <message>
        <source>Manage &amp;Apps...</source>
        <translation>Manage &amp;Apps...</translation>
    </message>
    <message>
        <source>&amp;Check for updates...</source>
        <translation>&amp;Check for updates...</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Check for updates...</source>
        <translation>Check for updates...</translation>
    </message>
    <message>
        <source>Save Record As...</source>
        <translation>Save Record As...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>toolBar</translation>
    </message>
    <message>
        <source>Please activate Bluetooth.</source>
        <translation>Please activate Bluetooth.</translation>
    </message>
    <message>
        <source>Please pair Quillpad using the system settings.</source>
        <translation>Please pair Quillpad using the system settings.</translation>
    </message>
    <message>
        <source>Searching for Quillpad.
Make sure Quillpad is turned on and in range.</source>
        <translation>Searching for Quillpad.
Make sure Quillpad is turned on and in range.</translation>
    </message>
    <message>
        <source>Connecting...
Make sure Quillpad is turned on and in range.</source>
        <translation>Connecting...
Make sure Quillpad is turned on and in range.</translation>
    </message>
    <message>
        <source>Press scan button to begin scanning.</source>
        <translation>Press scan button to begin scanning.</translation>
    </message>
</context>
<context>
    <name>NotificationItem</name>
    <message>
        <source>ICON</source>
        <translation>ICON</translation>
    </message>
    <message>
        <source>MESSAGE</source>
        <translation>MESSAGE</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>There is no scan to print.</source>
        <translation>There is no scan to print.</translation>
    </message>
    <message>
        <source>This operation could not be executed, because no printers are installed</source>
        <translation>This operation could not be executed, because no printers are installed</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>The printer could not be started.</translation>
    </message>
    <message>
        <source>The printer did not take the page.</source>
        <translation>The printer did not take the page.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Printing failed. %1</source>
        <translation>Printing failed. %1</translation>
    </message>
</context>
<context>
    <name>QGraphicsView</name>
    <message>
        <source>Zoom in / out</source>
        <translation>Zoom in / out</translation>
    </message>
    <message>
        <source>Start / Stop Scan</source>
        <translation>Start / Stop Scan</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>The settings are not available yet.</source>
        <translation>The settings are not available yet.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Restart scan</source>
        <translation>Restart scan</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Please move over already scanned areas</source>
        <translation>Please move over already scanned areas</translation>
    </message>
    <message>
        <source>Scan Memory</source>
        <translation>Scan Memory</translation>
    </message>
    <message>
        <source>Stop scan</source>
        <translation>Stop scan</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>Save scan as</source>
        <translation>Save scan as</translation>
    </message>
</context>
<context>
    <name>Ui::EditMode</name>
    <message>
        <source>Restart scan</source>
        <translation>Restart scan</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Ui::PassportViewerMode</name>
    <message>
        <source>Visible</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>Infra-red</source>
        <translation>Infra-red</translation>
    </message>
    <message>
        <source>Ultra-violet</source>
        <translation>Ultra-violet</translation>
    </message>
</context>
<context>
    <name>VMessageBox</name>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>WifiSwitch</name>
    <message>
        <source>Wi-Fi could not be switched off for the scan (%1). Scanning goes on with Wi-Fi on.</source>
        <translation>Wi-Fi could not be switched off for the scan (%1). Scanning goes on with Wi-Fi on.</translation>
    </message>
    <message>
        <source>Wi-Fi could not be switched on again after the scan. Please switch it on in the system settings.</source>
        <translation>Wi-Fi could not be switched on again after the scan. Please switch it on in the system settings.</translation>
    </message>
</context>
<context>
    <name>shell::ControlWindow</name>
    <message>
        <source>Application will be closed in a few seconds</source>
        <translation>Application will be closed in a few seconds</translation>
    </message>
    <message>
        <source>Please close the most recent %0 window before scanning.</source>
        <translation>Please close the most recent %0 window before scanning.</translation>
    </message>
    <message>
        <source>The scan could not be started. Please make sure the scanner is connected and try again.</source>
        <translation>The scan could not be started. Please make sure the scanner is connected and try again.</translation>
    </message>
    <message>
        <source>Saving successful</source>
        <translation>Saving successful</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Saving...</translation>
    </message>
</context>
<context>
    <name>shell::MainWindow</name>
    <message>
        <source>Application will be closed in a few seconds</source>
        <translation>Application will be closed in a few seconds</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Text recognition gives best results when scanning with high quality. Click to change settings for next scan.</source>
        <translation>Text recognition gives best results when scanning with high quality. Click to change settings for next scan.</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>An error occurred.</translation>
    </message>
    <message>
        <source>There is no internet connection</source>
        <translation>There is no internet connection</translation>
    </message>
    <message>
        <source>Save scan as</source>
        <translation>Save scan as</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The directory is not empty! Do you want to overwrite its contents?</source>
        <translation>The directory is not empty! Do you want to overwrite its contents?</translation>
    </message>
    <message>
        <source>Saving successful</source>
        <translation>Saving successful</translation>
    </message>
    <message>
        <source>%0 is now installed.</source>
        <translation>%0 is now installed.</translation>
    </message>
    <message>
        <source>Please restart the application.</source>
        <translation>Please restart the application.</translation>
    </message>
    <message>
        <source>Detected WiFi interference on your system. Automatically disabling WiFi while scanning.</source>
        <translation>Detected WiFi interference on your system. Automatically disabling WiFi while scanning.</translation>
    </message>
</context>
</TS>
