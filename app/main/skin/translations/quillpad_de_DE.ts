<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>Quillpad</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy Image</source>
        <translation>Bild &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Edit Scan...</source>
        <translation>Scan bearbeiten...</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Show Guidance</source>
        <translation>Anleitung zeigen</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Online Help...</source>
        <translation>Online-Hilfe...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Copy Text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <source>Manage &amp;Apps...</source>
        <translation>&amp;Apps verwalten...</translation>
    </message>
    <message>
        <source>&amp;Check for updates...</source>
        <translation>Nach &amp;Updates suchen...</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Check for updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source>Save Record As...</source>
        <translation>Aufzeichnung speichern unter...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Please activate Bluetooth.</source>
        <translation>Bitte schalten Sie Bluetooth ein.</translation>
    </message>
    <message>
        <source>Please pair Quillpad using the system settings.</source>
        <translation>Bitte koppeln Sie Quillpad in den Systemeinstellungen.</translation>
    </message>
    <message>
        <source>Searching for Quillpad.
Make sure Quillpad is turned on and in range.</source>
        <translation>Quillpad wird gesucht.
Stellen Sie sicher, dass Quillpad eingeschaltet und in Reichweite ist.</translation>
    </message>
    <message>
        <source>Connecting...
Make sure Quillpad is turned on and in range.</source>
        <translation>Verbindung wird hergestellt...
Stellen Sie sicher, dass Quillpad eingeschaltet und in Reichweite ist.</translation>
    </message>
    <message>
        <source>Press scan button to begin scanning.</source>
        <translation>Drücken Sie die Scan-Taste, um mit dem Scannen zu beginnen.</translation>
    </message>
</context>
<context>
    <name>NotificationItem</name>
    <message>
        <source>ICON</source>
        <translation>SYMBOL</translation>
    </message>
    <message>
        <source>MESSAGE</source>
        <translation>NACHRICHT</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>There is no scan to print.</source>
        <translation>Es gibt keinen Scan zum Drucken.</translation>
    </message>
    <message>
        <source>This operation could not be executed, because no printers are installed</source>
        <translation>Dieser Vorgang konnte nicht ausgeführt werden, da keine Drucker installiert sind</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The printer did not take the page.</source>
        <translation>Der Drucker hat die Seite nicht angenommen.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Printing failed. %1</source>
        <translation>Drucken fehlgeschlagen. %1</translation>
    </message>
</context>
<context>
    <name>QGraphicsView</name>
    <message>
        <source>Zoom in / out</source>
        <translation>Vergrößern / Verkleinern</translation>
    </message>
    <message>
        <source>Start / Stop Scan</source>
        <translation>Scan starten / beenden</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>The settings are not available yet.</source>
        <translation>Die Einstellungen sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Restart scan</source>
        <translation>Scan neu starten</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Please move over already scanned areas</source>
        <translation>Bitte fahren Sie über bereits gescannte Bereiche</translation>
    </message>
    <message>
        <source>Scan Memory</source>
        <translation>Scan-Speicher</translation>
    </message>
    <message>
        <source>Stop scan</source>
        <translation>Scan beenden</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>Save scan as</source>
        <translation>Scan speichern unter</translation>
    </message>
</context>
<context>
    <name>Ui::EditMode</name>
    <message>
        <source>Restart scan</source>
        <translation>Scan neu starten</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Ui::PassportViewerMode</name>
    <message>
        <source>Visible</source>
        <translation>Sichtbar</translation>
    </message>
    <message>
        <source>Infra-red</source>
        <translation>Infrarot</translation>
    </message>
    <message>
        <source>Ultra-violet</source>
        <translation>Ultraviolett</translation>
    </message>
</context>
<context>
    <name>VMessageBox</name>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>WLAN konnte für den Scan nicht ausgeschaltet werden (%1). Der Scan läuft mit eingeschaltetem WLAN weiter.</translation>
    </message>
    <message>
        <source>Wi-Fi could not be switched on again after the scan. Please switch it on in the system settings.</source>
        <translation>WLAN konnte nach dem Scan nicht wieder eingeschaltet werden. Bitte schalten Sie es in den Systemeinstellungen ein.</translation>
    </message>
</context>
<context>
    <name>shell::ControlWindow</name>
    <message>
        <source>Application will be closed in a few seconds</source>
        <translation>Das Programm wird in wenigen Sekunden geschlossen</translation>
    </message>
    <message>
        <source>Please close the most recent %0 window before scanning.</source>
        <translation>Bitte schließen Sie vor dem Scannen das zuletzt geöffnete %0-Fenster.</translation>
    </message>
    <message>
        <source>The scan could not be started. Please make sure the scanner is connected and try again.</source>
        <translation>Der Scan konnte nicht gestartet werden. Bitte stellen Sie sicher, dass der Scanner verbunden ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Saving successful</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Wird gespeichert...</translation>
    </message>
</context>
<context>
    <name>shell::MainWindow</name>
    <message>
        <source>Application will be closed in a few seconds</source>
        <translation>Das Programm wird in wenigen Sekunden geschlossen</translation>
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
        <translation>Die Texterkennung liefert die besten Ergebnisse beim Scannen in hoher Qualität. Klicken Sie hier, um die Einstellungen für den nächsten Scan zu ändern.</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>There is no internet connection</source>
        <translation>Es besteht keine Internetverbindung</translation>
    </message>
    <message>
        <source>Save scan as</source>
        <translation>Scan speichern unter</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The directory is not empty! Do you want to overwrite its contents?</source>
        <translation>Der Ordner ist nicht leer! Möchten Sie seinen Inhalt überschreiben?</translation>
    </message>
    <message>
        <source>Saving successful</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <source>%0 is now installed.</source>
        <translation>%0 ist jetzt installiert.</translation>
    </message>
    <message>
        <source>Please restart the application.</source>
        <translation>Bitte starten Sie das Programm neu.</translation>
    </message>
    <message>
        <source>Detected WiFi interference on your system. Automatically disabling WiFi while scanning.</source>
        <translation>WLAN-Störungen auf Ihrem System erkannt. WLAN wird während des Scannens automatisch ausgeschaltet.</translation>
    </message>
</context>
</TS>
