<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DamagedSettingsNotice</name>
    <message>
        <location filename="../../../../libs/veneer/src/configstore/DamagedSettings.cpp" line="+56"/>
        <source>Your settings could not be read, so Quillpad starts with its default settings. The unreadable file was kept as:
%1</source>
        <translation>Ihre Einstellungen konnten nicht gelesen werden, daher startet Quillpad mit den Standardeinstellungen. Die unlesbare Datei wurde aufbewahrt als:
%1</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <location filename="../../../updater/src/dialog/UpdaterDialog.ui" line="+13"/>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <location line="+103"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DialogAbout</name>
    <message>
        <location filename="../../../dialogs/src/about/DialogAbout.ui" line="+72"/>
        <source>More info:</source>
        <translation>Weitere Informationen:</translation>
    </message>
</context>
<context>
    <name>DialogCoreException</name>
    <message>
        <location filename="../../../dialogs/src/coreerror/DialogCoreException.ui" line="+50"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DialogSettings</name>
    <message>
        <location filename="../../../dialogs/src/settings/DialogSettings.ui" line="+32"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Text Recognition</source>
        <translation>Texterkennung</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+560"/>
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <location line="-555"/>
        <location line="+1002"/>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <location line="-973"/>
        <source>General options</source>
        <translation>Allgemeine Optionen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>User interface language:</source>
        <translation>Sprache der Benutzeroberfläche:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Scan resolution:</source>
        <translation>Scanauflösung:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Window behavior</source>
        <translation>Fensterverhalten</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Always on top:</source>
        <translation>Immer im Vordergrund:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Window position:</source>
        <translation>Fensterposition:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Guidance</source>
        <translation>Hilfestellung</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Show notifications</source>
        <translation>Benachrichtigungen anzeigen</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Save options</source>
        <translation>Speicheroptionen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Default filename prefix:</source>
        <translation>Standard-Präfix für Dateinamen:</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>JPEG quality:</source>
        <translation>JPEG-Qualität:</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Software update check</source>
        <translation>Suche nach Softwareaktualisierungen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Silently</source>
        <translation>Im Hintergrund</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Install updates automatically (recommended)</source>
        <translation>Aktualisierungen automatisch installieren (empfohlen)</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Automatically</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Check for updates but let me choose whether to download them</source>
        <translation>Nach Aktualisierungen suchen, aber mich entscheiden lassen, ob sie geladen werden</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Manually</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Do not check for updates (not recommended)</source>
        <translation>Nicht nach Aktualisierungen suchen (nicht empfohlen)</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Check for updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Checking occurs only when you are connected to the internet.</source>
        <translation>Die Suche erfolgt nur, wenn Sie mit dem Internet verbunden sind.</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Text recognition options</source>
        <translation>Optionen der Texterkennung</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Show available languages</source>
        <translation>Verfügbare Sprachen anzeigen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Show enabled languages</source>
        <translation>Aktivierte Sprachen anzeigen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Search:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>No Proxy</source>
        <translation>Kein Proxy</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Use system settings</source>
        <translation>Systemeinstellungen verwenden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Manual settings</source>
        <translation>Manuelle Einstellungen</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Proxy-Server</source>
        <translation>Proxyserver</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Protocol:</source>
        <translation>Protokoll:</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Server-Adress:</source>
        <translation>Serveradresse:</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Authentication</source>
        <translation>Authentifizierung</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Proxy-Server requires password</source>
        <translation>Proxyserver erfordert ein Kennwort</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>User:</source>
        <translation>Benutzer:</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Password:</source>
        <translation>Kennwort:</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Internet connection:</source>
        <translation>Internetverbindung:</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Enable expert settings.</source>
        <translation>Experteneinstellungen aktivieren.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Maximum scan memory:</source>
        <translation>Maximaler Scanspeicher:</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Drag&amp;Drop and paste image size:</source>
        <translation>Bildgröße für Drag &amp; Drop und Einfügen:</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Enhance colors of image.</source>
        <translation>Farben des Bildes verbessern.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Enable OpenGL rendering.</source>
        <translation>OpenGL-Darstellung aktivieren.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Enable experimental updates of the software.</source>
        <translation>Experimentelle Softwareaktualisierungen aktivieren.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Enable startup compatibility checks.</source>
        <translation>Kompatibilitätsprüfung beim Start aktivieren.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>WiFi interference avoidance.</source>
        <translation>WLAN-Störungen vermeiden.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Reset all settings to the default values.</source>
        <translation>Alle Einstellungen auf Standardwerte setzen.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Customize the Single Swipe settings</source>
        <translation>Einstellungen für Single Swipe anpassen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Single Swipe enabled</source>
        <translation>Single Swipe aktiviert</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Plugin executed on Single Swipe:</source>
        <translation>Bei Single Swipe ausgeführte Erweiterung:</translation>
    </message>
</context>
<context>
    <name>Internationalization</name>
    <message>
        <location filename="../../../../libs/veneer/src/languages/Internationalization.cpp" line="+32"/>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese Simplified</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese Traditional</source>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hungarian</source>
        <translation>Ungarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slovak</source>
        <translation>Slowakisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ukrainian</source>
        <translation>Ukrainisch</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../shell/src/mainwindow/MainWindow.ui" line="+26"/>
        <source>MainWindow</source>
        <translation>Quillpad</translation>
    </message>
    <message>
        <location line="+242"/>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Save As...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Copy Image</source>
        <translation>Bild &amp;kopieren</translation>
    </message>
    <message>
        <location line="+126"/>
        <location line="+6"/>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <location line="-121"/>
        <location line="+6"/>
        <source>Edit Scan...</source>
        <translation>Scan bearbeiten...</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>Save</source>
        <comment>tool bar button</comment>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+126"/>
        <source>Copy</source>
        <comment>tool bar button</comment>
        <translation>Kopie</translation>
    </message>
    <message>
        <location line="-115"/>
        <source>Edit</source>
        <comment>tool bar button</comment>
        <translation>Bearb.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Show Guidance</source>
        <translation>Anleitung zeigen</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+3"/>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+3"/>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Online Help...</source>
        <translation>Online-Hilfe...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+3"/>
        <source>Copy Text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Manage &amp;Apps...</source>
        <translation>&amp;Apps verwalten...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Check for updates...</source>
        <translation>Nach &amp;Updates suchen...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Check for updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Save Record As...</source>
        <translation>Aufzeichnung speichern unter...</translation>
    </message>
    <message>
        <location line="-235"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>toolBar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <location filename="../../../shell/src/mainwindow/WirelessStatus.cpp" line="+24"/>
        <source>Please activate Bluetooth.</source>
        <translation>Bitte schalten Sie Bluetooth ein.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Please pair Quillpad using the system settings.</source>
        <translation>Bitte koppeln Sie Quillpad in den Systemeinstellungen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Searching for Quillpad.
Make sure Quillpad is turned on and in range.</source>
        <translation>Quillpad wird gesucht.
Stellen Sie sicher, dass Quillpad eingeschaltet und in Reichweite ist.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Connecting...
Make sure Quillpad is turned on and in range.</source>
        <translation>Verbindung wird hergestellt...
Stellen Sie sicher, dass Quillpad eingeschaltet und in Reichweite ist.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Press scan button to begin scanning.</source>
        <translation>Drücken Sie die Scan-Taste, um mit dem Scannen zu beginnen.</translation>
    </message>
</context>
<context>
    <name>NotificationItem</name>
    <message>
        <location filename="../../../shell/src/previews/NotificationItemForm.h" line="+53"/>
        <source>ICON</source>
        <translation>SYMBOL</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MESSAGE</source>
        <translation>NACHRICHT</translation>
    </message>
</context>
<context>
    <name>OcrLanguageNames</name>
    <message>
        <location filename="../../../dialogs/src/settings/OcrLanguageNames.cpp" line="+14"/>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Basic programming language</source>
        <translation>Programmiersprache Basic</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C/C++ programming language</source>
        <translation>Programmiersprache C/C++</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Simple chemical formulas</source>
        <translation>Einfache chemische Formeln</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese Simplified</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese Traditional</source>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>For MICR CMC-7 text type</source>
        <translation>Für MICR-Schrift CMC-7</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cobol programming language</source>
        <translation>Programmiersprache Cobol</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Numbers</source>
        <translation>Ziffern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>For MICR (E-13B) text type</source>
        <translation>Für MICR-Schrift (E-13B)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fortran programming language</source>
        <translation>Programmiersprache Fortran</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Java programming language</source>
        <translation>Programmiersprache Java</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pascal programming language</source>
        <translation>Programmiersprache Pascal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Thai</source>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Abkhaz</source>
        <translation>Abchasisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Adyghe</source>
        <translation>Adygeisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Afrikaans</source>
        <translation>Afrikaans</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Agul</source>
        <translation>Agulisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Albanian</source>
        <translation>Albanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Altaic</source>
        <translation>Altaisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Armenian (Eastern)</source>
        <translation>Armenisch (Ost)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Armenian (Grabar)</source>
        <translation>Armenisch (Grabar)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Armenian (Western)</source>
        <translation>Armenisch (West)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Avar</source>
        <translation>Awarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Aymara</source>
        <translation>Aymara</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Azerbaijani (Cyrillic)</source>
        <translation>Aserbaidschanisch (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Azerbaijani (Latin)</source>
        <translation>Aserbaidschanisch (lateinisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bashkir</source>
        <translation>Baschkirisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Basque</source>
        <translation>Baskisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Belarussian</source>
        <translation>Weißrussisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bemba</source>
        <translation>Bemba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blackfoot</source>
        <translation>Blackfoot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Breton</source>
        <translation>Bretonisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bugotu</source>
        <translation>Bugotu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bulgarian</source>
        <translation>Bulgarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Buryat</source>
        <translation>Burjatisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Catalan</source>
        <translation>Katalanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chamorro</source>
        <translation>Chamorro</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chechen</source>
        <translation>Tschetschenisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chukcha</source>
        <translation>Tschuktschisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chuvash</source>
        <translation>Tschuwaschisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corsican</source>
        <translation>Korsisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Crimean Tatar</source>
        <translation>Krimtatarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Croatian</source>
        <translation>Kroatisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Crow</source>
        <translation>Crow</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Danish</source>
        <translation>Dänisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dargwa</source>
        <translation>Darginisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dungan</source>
        <translation>Dunganisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dutch (Netherlands)</source>
        <translation>Niederländisch (Niederlande)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dutch (Belgium)</source>
        <translation>Niederländisch (Belgien)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Eskimo (Cyrillic)</source>
        <translation>Eskimo (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Eskimo (Latin)</source>
        <translation>Eskimo (lateinisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Esperanto</source>
        <translation>Esperanto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Estonian</source>
        <translation>Estnisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Even</source>
        <translation>Ewenisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Evenki</source>
        <translation>Ewenkisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Faeroese</source>
        <translation>Färöisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fijian</source>
        <translation>Fidschianisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Frisian</source>
        <translation>Friesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Friulian</source>
        <translation>Friaulisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scottish Gaelic</source>
        <translation>Schottisch-Gälisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gagauz</source>
        <translation>Gagausisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Galician</source>
        <translation>Galicisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ganda</source>
        <translation>Luganda</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>German (Luxembourg)</source>
        <translation>Deutsch (Luxemburg)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>German (new spelling)</source>
        <translation>Deutsch (neue Rechtschreibung)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Guarani</source>
        <translation>Guaraní</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hani</source>
        <translation>Hani</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hausa</source>
        <translation>Hausa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hawaiian</source>
        <translation>Hawaiisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hungarian</source>
        <translation>Ungarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Icelandic</source>
        <translation>Isländisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ido</source>
        <translation>Ido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Indonesian</source>
        <translation>Indonesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ingush</source>
        <translation>Inguschisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Interlingua</source>
        <translation>Interlingua</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Irish</source>
        <translation>Irisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kabardian</source>
        <translation>Kabardinisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kalmyk</source>
        <translation>Kalmückisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Karachay-Balkar</source>
        <translation>Karatschai-Balkarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Karakalpak</source>
        <translation>Karakalpakisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kasub</source>
        <translation>Kaschubisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kawa</source>
        <translation>Kawa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kazakh</source>
        <translation>Kasachisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Khakas</source>
        <translation>Chakassisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Khanty</source>
        <translation>Chantisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kikuyu</source>
        <translation>Kikuyu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kirghiz</source>
        <translation>Kirgisisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kongo</source>
        <translation>Kikongo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Koryak</source>
        <translation>Korjakisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kpelle</source>
        <translation>Kpelle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kumyk</source>
        <translation>Kumykisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kurdish</source>
        <translation>Kurdisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lak</source>
        <translation>Lakisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sami (Lappish)</source>
        <translation>Samisch (Lappisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Latin</source>
        <translation>Latein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Latvian</source>
        <translation>Lettisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Latvian language written in Gothic script</source>
        <translation>Lettisch in gotischer Schrift</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lezgin</source>
        <translation>Lesgisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lithuanian</source>
        <translation>Litauisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Luba</source>
        <translation>Luba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Macedonian</source>
        <translation>Mazedonisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malagasy</source>
        <translation>Malagasy</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malay</source>
        <translation>Malaiisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malinke</source>
        <translation>Malinke</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maltese</source>
        <translation>Maltesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mansi</source>
        <translation>Mansisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maori</source>
        <translation>Maori</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mari</source>
        <translation>Mari</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maya</source>
        <translation>Maya</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Miao</source>
        <translation>Miao</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Minangkabau</source>
        <translation>Minangkabau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mohawk</source>
        <translation>Mohawk</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mongol</source>
        <translation>Mongolisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mordvin</source>
        <translation>Mordwinisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nahuatl</source>
        <translation>Nahuatl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nenets</source>
        <translation>Nenzisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nivkh</source>
        <translation>Niwchisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nogay</source>
        <translation>Nogaisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NorwegianNynorsk + NorwegianBokmal</source>
        <translation>Norwegisch (Nynorsk und Bokmål)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Norwegian (Bokmal)</source>
        <translation>Norwegisch (Bokmål)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Norwegian (Nynorsk)</source>
        <translation>Norwegisch (Nynorsk)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nyanja</source>
        <translation>Nyanja</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Occidental</source>
        <translation>Occidental</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ojibway</source>
        <translation>Ojibwe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Old English</source>
        <translation>Altenglisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Old French</source>
        <translation>Altfranzösisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Old German</source>
        <translation>Altdeutsch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Old Italian</source>
        <translation>Altitalienisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Old Spanish</source>
        <translation>Altspanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ossetian</source>
        <translation>Ossetisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Papiamento</source>
        <translation>Papiamentu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tok Pisin</source>
        <translation>Tok Pisin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Portuguese (Brazil)</source>
        <translation>Portugiesisch (Brasilien)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Portuguese (Portugal)</source>
        <translation>Portugiesisch (Portugal)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Provencal</source>
        <translation>Provenzalisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quechua</source>
        <translation>Quechua</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rhaeto-Romanic</source>
        <translation>Rätoromanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Romanian</source>
        <translation>Rumänisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Romanian (Moldavia)</source>
        <translation>Rumänisch (Moldau)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Romany</source>
        <translation>Romani</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ruanda</source>
        <translation>Ruandisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rundi</source>
        <translation>Kirundi</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Russian (old spelling)</source>
        <translation>Russisch (alte Rechtschreibung)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Samoan</source>
        <translation>Samoanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Selkup</source>
        <translation>Selkupisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serbian (Cyrillic)</source>
        <translation>Serbisch (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serbian (Latin)</source>
        <translation>Serbisch (lateinisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shona</source>
        <translation>Shona</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sioux (Dakota)</source>
        <translation>Sioux (Dakota)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slovak</source>
        <translation>Slowakisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slovenian</source>
        <translation>Slowenisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Somali</source>
        <translation>Somali</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sorbian</source>
        <translation>Sorbisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sotho</source>
        <translation>Sotho</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sunda</source>
        <translation>Sundanesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Swahili</source>
        <translation>Suaheli</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Swazi</source>
        <translation>Swazi</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tabassaran</source>
        <translation>Tabassaranisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tagalog</source>
        <translation>Tagalog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tahitian</source>
        <translation>Tahitianisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tajik</source>
        <translation>Tadschikisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tatar</source>
        <translation>Tatarisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jingpo</source>
        <translation>Jingpo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tongan</source>
        <translation>Tongaisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tswana</source>
        <translation>Tswana</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tun</source>
        <translation>Tun</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turkmen</source>
        <translation>Turkmenisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tuvan</source>
        <translation>Tuwinisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Udmurt</source>
        <translation>Udmurtisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uighur (Cyrillic)</source>
        <translation>Uigurisch (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uighur (Latin)</source>
        <translation>Uigurisch (lateinisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ukrainian</source>
        <translation>Ukrainisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uzbek (Cyrillic)</source>
        <translation>Usbekisch (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uzbek (Latin)</source>
        <translation>Usbekisch (lateinisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vietnamese</source>
        <translation>Vietnamesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cebuano</source>
        <translation>Cebuano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Welsh</source>
        <translation>Walisisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wolof</source>
        <translation>Wolof</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Xhosa</source>
        <translation>Xhosa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yakut</source>
        <translation>Jakutisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yiddish</source>
        <translation>Jiddisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zapotec</source>
        <translation>Zapotekisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zulu</source>
        <translation>Zulu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Afaan</source>
        <translation>Oromo (Afaan)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Asturian</source>
        <translation>Asturisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Balinese</source>
        <translation>Balinesisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bikol</source>
        <translation>Bikol</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bislama</source>
        <translation>Bislama</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bosnian (Cyrillic)</source>
        <translation>Bosnisch (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bosnian (Latin)</source>
        <translation>Bosnisch (lateinisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English (British)</source>
        <translation>Englisch (Großbritannien)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Farsi</source>
        <translation>Persisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Greenlandic</source>
        <translation>Grönländisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Haitian creole</source>
        <translation>Haitianisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hiligaynon</source>
        <translation>Hiligaynon</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ilocano</source>
        <translation>Ilokano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Javanese</source>
        <translation>Javanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kapampangan</source>
        <translation>Kapampangan</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kazakh (Cyrillic)</source>
        <translation>Kasachisch (kyrillisch)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kicongo</source>
        <translation>Kikongo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kinyarwanda</source>
        <translation>Kinyarwanda</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Luxemburgh</source>
        <translation>Luxemburgisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Madurese</source>
        <translation>Maduresisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Manx</source>
        <translation>Manx</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mexican</source>
        <translation>Mexikanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Moldovan</source>
        <translation>Moldauisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>None (Latin alphabet)</source>
        <translation>Keine (lateinisches Alphabet)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Occitan</source>
        <translation>Okzitanisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OCR-A1 Alphanumeric</source>
        <translation>OCR-A1 alphanumerisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OCR-A1 Eurobanking</source>
        <translation>OCR-A1 Eurobanking</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OCR-A1 Numeric</source>
        <translation>OCR-A1 numerisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OCR-B1 Alphanumeric</source>
        <translation>OCR-B1 alphanumerisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OCR-B1 Eurobanking</source>
        <translation>OCR-B1 Eurobanking</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OCR-B1 Numeric</source>
        <translation>OCR-B1 numerisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pidgin nigeria</source>
        <translation>Nigerianisches Pidgin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sardinian</source>
        <translation>Sardisch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>German (Swiss)</source>
        <translation>Deutsch (Schweiz)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tetum</source>
        <translation>Tetum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Waray</source>
        <translation>Waray</translation>
    </message>
</context>
<context>
    <name>PkgInstaller</name>
    <message>
        <location filename="../../../updater/src/installers/PkgInstaller.cpp" line="+85"/>
        <source>Authentication failed</source>
        <translation>Authentifizierung fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installation failed with code %1</source>
        <translation>Installation mit Code %1 fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>PluginItem</name>
    <message>
        <location filename="../../../extensions/src/PluginItem.ui" line="+79"/>
        <source>ICON</source>
        <translation>ICON</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>PLUGIN_NAME</source>
        <translation>PLUGIN_NAME</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>PLUGIN_VERSION</source>
        <translation>PLUGIN_VERSION</translation>
    </message>
    <message>
        <location line="+54"/>
        <location filename="../../../extensions/src/PluginItem.cpp" line="+82"/>
        <location line="+106"/>
        <location line="+8"/>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>PLUGIN_DESCRIPTION</source>
        <translation>PLUGIN_DESCRIPTION</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>PLUGIN_HOMEPAGE</source>
        <translation>PLUGIN_HOMEPAGE</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+13"/>
        <location filename="../../../extensions/src/PluginItem.cpp" line="-117"/>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <location filename="../../../extensions/src/PluginItem.cpp" line="-61"/>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Directly uploads the scanned images to your facebook wall.</source>
        <translation>Lädt die gescannten Bilder direkt auf Ihre Facebook-Pinnwand hoch.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flickr</source>
        <translation>Flickr</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Directly uploads the scanned images to your flickr account.</source>
        <translation>Lädt die gescannten Bilder direkt in Ihr Flickr-Konto hoch.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Directly uploads the scanned images to your twitter account.</source>
        <translation>Lädt die gescannten Bilder direkt in Ihr Twitter-Konto hoch.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Weibo</source>
        <translation>Weibo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Directly uploads the scanned images to your weibo account.</source>
        <translation>Lädt die gescannten Bilder direkt in Ihr Weibo-Konto hoch.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens your windows mail client and attaches the scanned image to a new mail.</source>
        <translation>Öffnet Ihr E-Mail-Programm und hängt das gescannte Bild an eine neue E-Mail an.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Opens your mail client and attaches the scanned image to a new mail.</source>
        <translation>Öffnet Ihr E-Mail-Programm und hängt das gescannte Bild an eine neue E-Mail an.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste as text</source>
        <translation>Als Text einfügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pastes the scanned text to other applications.</source>
        <translation>Fügt den gescannten Text in andere Programme ein.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste as image</source>
        <translation>Als Bild einfügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pastes scanned images to other applications.</source>
        <translation>Fügt gescannte Bilder in andere Programme ein.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy the scanned text to the clipboard.</source>
        <translation>Kopiert den gescannten Text in die Zwischenablage.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy scanned images to the clipboard.</source>
        <translation>Kopiert gescannte Bilder in die Zwischenablage.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>With %0, you can easily scan payment slips for e-banking.</source>
        <translation>Mit %0 scannen Sie Einzahlungsscheine ganz einfach für das E-Banking.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Evernote</source>
        <translation>Evernote</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remember everthing.</source>
        <translation>Alles merken.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Google Translate</source>
        <translation>Google Übersetzer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Translates text by connecting to Google Translate.</source>
        <translation>Übersetzt Text mit dem Google Übersetzer.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Google Search By Image</source>
        <translation>Google-Bildersuche</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This extension allows you to initiate a Google search using any scanned image.</source>
        <translation>Mit dieser Erweiterung starten Sie eine Google-Suche mit einem beliebigen gescannten Bild.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dropbox</source>
        <translation>Dropbox</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Simple, Secure Sharing From Anywhere</source>
        <translation>Einfach und sicher teilen, von überall</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QR Code Reader</source>
        <translation>QR-Code-Leser</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Expensify</source>
        <translation>Expensify</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Expense reports that don&apos;t suck!</source>
        <translation>Spesenabrechnungen, die Spaß machen!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Capture payment slips quickly and accurately to your online banking</source>
        <translation>Einzahlungsscheine schnell und genau für Ihr Onlinebanking erfassen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Puts the scan and its text into the Dropbox folder.</source>
        <translation>Legt den Scan und seinen Text im Dropbox-Ordner ab.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Makes a note of the scan and its text in Evernote.</source>
        <translation>Legt in Evernote eine Notiz mit dem Scan und seinem Text an.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Posts the scan with a message on Facebook.</source>
        <translation>Veröffentlicht den Scan mit einer Nachricht auf Facebook.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Posts the scan as a photo on Flickr.</source>
        <translation>Veröffentlicht den Scan als Foto auf Flickr.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Google Search by Image</source>
        <translation>Google-Bildersuche</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Searches the web for images like the scan.</source>
        <translation>Sucht im Web nach Bildern, die dem Scan ähneln.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Starts a new message with the scan attached.</source>
        <translation>Beginnt eine neue Nachricht mit dem Scan als Anhang.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the web translator with the text of the scan.</source>
        <translation>Öffnet den Web-Übersetzer mit dem Text des Scans.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Posts the scan with a message on Twitter.</source>
        <translation>Veröffentlicht den Scan mit einer Nachricht auf Twitter.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Disable</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>Do you really want to uninstall the %0 plugin?</source>
        <translation>Möchten Sie die Erweiterung %0 wirklich deinstallieren?</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%0 could not be uninstalled.</source>
        <translation>%0 konnte nicht deinstalliert werden.</translation>
    </message>
</context>
<context>
    <name>PluginManagerUi</name>
    <message>
        <location filename="../../../extensions/src/PluginManagerUi.ui" line="+35"/>
        <source>Plugin Manager</source>
        <translation>Erweiterungen</translation>
    </message>
    <message>
        <location line="+86"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../../../extensions/src/PluginManagerUi.cpp" line="+14"/>
        <source>Apps manager</source>
        <translation>Apps verwalten</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <location filename="../../../scans/src/output/PrintDialog.cpp" line="+48"/>
        <location line="+31"/>
        <source>There is no scan to print.</source>
        <translation>Es gibt keinen Scan zum Drucken.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>This operation could not be executed, because no printers are installed</source>
        <translation>Dieser Vorgang konnte nicht ausgeführt werden, da keine Drucker installiert sind</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The printer did not take the page.</source>
        <translation>Der Drucker hat die Seite nicht angenommen.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Printing failed. %1</source>
        <translation>Drucken fehlgeschlagen. %1</translation>
    </message>
</context>
<context>
    <name>QGraphicsView</name>
    <message>
        <location filename="../../../shell/src/previews/ImagePreview.cpp" line="+177"/>
        <source>Zoom in / out</source>
        <translation>Vergrößern / Verkleinern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start / Stop Scan</source>
        <translation>Scan starten / beenden</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../../shell/src/mainwindow/MainWindowDefaults.cpp" line="+88"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The settings are not available yet.</source>
        <translation>Die Einstellungen sind noch nicht verfügbar.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../../../scans/src/edit/EditModeToolBar.cpp" line="+45"/>
        <source>Restart scan</source>
        <translation>Scan neu starten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <location filename="../../../scans/src/passport/PassportViewerMode.cpp" line="+152"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../../scans/src/scanmode/MouseStates.cpp" line="+247"/>
        <source>Please move over already scanned areas</source>
        <translation>Bitte fahren Sie über bereits gescannte Bereiche</translation>
    </message>
    <message>
        <location filename="../../../scans/src/scanmode/ProgressBarItem.cpp" line="+162"/>
        <source>Scan Memory</source>
        <translation>Scan-Speicher</translation>
    </message>
    <message>
        <location filename="../../../scans/src/scanmode/ScanMode.cpp" line="+182"/>
        <source>Stop scan</source>
        <translation>Scan beenden</translation>
    </message>
    <message>
        <location filename="../../../dialogs/src/firmware/FirmwareUpgradeUI.cpp" line="+17"/>
        <source>The firmware of your Quillpad is being updated.
This might take a few minutes, please do not press any button.</source>
        <translation>Die Firmware Ihres Quillpad wird aktualisiert.
Das kann einige Minuten dauern. Bitte drücken Sie keine Taste.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Firmware Update Successful</source>
        <translation>Firmware erfolgreich aktualisiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please turn on your Quillpad then press &quot;Finish&quot;.</source>
        <translation>Bitte schalten Sie Ihr Quillpad ein und klicken Sie dann auf „Fertig“.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Finish</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Firmware Update Failed</source>
        <translation>Firmware-Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The firmware of your Quillpad could not be updated.</source>
        <translation>Die Firmware Ihres Quillpad konnte nicht aktualisiert werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please turn your Quillpad off and on again. Make sure it has enough battery then press &quot;Retry&quot;</source>
        <translation>Bitte schalten Sie Ihr Quillpad aus und wieder ein. Achten Sie auf genügend Akkuladung und klicken Sie dann auf „Wiederholen“</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <location filename="../../../scans/src/output/SaveDialog.cpp" line="+87"/>
        <source>Save scan as</source>
        <translation>Scan speichern unter</translation>
    </message>
</context>
<context>
    <name>StandardDownloader</name>
    <message>
        <location filename="../../../updater/src/StandardDownloader.cpp" line="+118"/>
        <source>Internal error: Nothing to download.</source>
        <translation>Interner Fehler: Es gibt nichts zu laden.</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+10"/>
        <location line="+52"/>
        <location line="+82"/>
        <location line="+92"/>
        <source>Download failed. </source>
        <translation>Download fehlgeschlagen. </translation>
    </message>
    <message>
        <location line="-234"/>
        <source>The address of %1 is not an https address.</source>
        <translation>Die Adresse von %1 ist keine HTTPS-Adresse.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The file name of %1 is not valid.</source>
        <translation>Der Dateiname von %1 ist ungültig.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Could not open file %1.</source>
        <translation>Die Datei %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+82"/>
        <location line="+51"/>
        <source>File is corrupted</source>
        <translation>Die Datei ist beschädigt</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>The signature of the file is not valid</source>
        <translation>Die Signatur der Datei ist ungültig</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Could not save file %1.</source>
        <translation>Die Datei %1 konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Network error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Failed to download file. Network error: %1</source>
        <translation>Die Datei konnte nicht geladen werden. Netzwerkfehler: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Connection lost.</source>
        <translation>Verbindung unterbrochen.</translation>
    </message>
</context>
<context>
    <name>StandardInstaller</name>
    <message>
        <location filename="../../../updater/src/StandardInstaller.cpp" line="+102"/>
        <source>The update could not be verified and was not installed.</source>
        <translation>Die Aktualisierung konnte nicht geprüft werden und wurde nicht installiert.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Arranging prerequisites for installation failed</source>
        <translation>Die Vorbereitung der Installation ist fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+16"/>
        <source>Error installing extensions.</source>
        <translation>Fehler beim Installieren der Erweiterungen.</translation>
    </message>
    <message>
        <location filename="../../../updater/src/UpdaterTools.cpp" line="+169"/>
        <source>Updates are downloaded but cannot be installed: no update signing key is configured on this computer.</source>
        <translation>Aktualisierungen werden geladen, können aber nicht installiert werden: Auf diesem Computer ist kein Schlüssel zum Prüfen der Aktualisierungen eingerichtet.</translation>
    </message>
</context>
<context>
    <name>StandardRequester</name>
    <message>
        <location filename="../../../updater/src/StandardRequester.cpp" line="+43"/>
        <location line="+38"/>
        <location line="+5"/>
        <source>Network error: %1</source>
        <translation>Netzwerkfehler: %1</translation>
    </message>
    <message>
        <location line="-42"/>
        <source>The update server address is not an https address.</source>
        <translation>Die Adresse des Aktualisierungsservers ist keine HTTPS-Adresse.</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>The update server did not answer in time.</source>
        <translation>Der Aktualisierungsserver hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>invalid server response: %1</source>
        <translation>ungültige Antwort des Servers: %1</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <location filename="../../../shell/src/windows/TrayIcon.cpp" line="+61"/>
        <location line="+80"/>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <location line="-77"/>
        <location line="+78"/>
        <source>Manage Apps...</source>
        <translation>Apps verwalten...</translation>
    </message>
    <message>
        <location line="-75"/>
        <location line="+73"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="-69"/>
        <source>Check for updates...</source>
        <translation>Nach Aktualisierungen suchen...</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+70"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="-64"/>
        <location line="+66"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="-29"/>
        <source>Show %0 Window</source>
        <translation>%0-Fenster anzeigen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Check for updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tip: the scan button remains active!</source>
        <translation>Tipp: Die Scantaste bleibt aktiv!</translation>
    </message>
</context>
<context>
    <name>Ui::EditMode</name>
    <message>
        <location filename="../../../scans/src/edit/EditModeToolBar.cpp" line="+153"/>
        <source>Restart scan</source>
        <translation>Scan neu starten</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Ui::PassportViewerMode</name>
    <message>
        <location filename="../../../scans/src/passport/PassportViewerMode.cpp" line="-15"/>
        <source>Visible</source>
        <translation>Sichtbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Infra-red</source>
        <translation>Infrarot</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ultra-violet</source>
        <translation>Ultraviolett</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <location filename="../../../updater/src/Updater.cpp" line="+294"/>
        <source>New Update Available.</source>
        <translation>Neue Aktualisierung verfügbar.</translation>
    </message>
</context>
<context>
    <name>VMessageBox</name>
    <message>
        <location filename="../../../../libs/veneer/widgets/src/messagebox/VMessageBox.cpp" line="+41"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>WifiSwitch</name>
    <message>
        <location filename="../../../shell/src/device/WifiSwitch.cpp" line="+172"/>
        <source>Wi-Fi could not be switched off for the scan (%1). Scanning goes on with Wi-Fi on.</source>
        <translation>WLAN konnte für den Scan nicht ausgeschaltet werden (%1). Der Scan läuft mit eingeschaltetem WLAN weiter.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Wi-Fi could not be switched on again after the scan. Please switch it on in the system settings.</source>
        <translation>WLAN konnte nach dem Scan nicht wieder eingeschaltet werden. Bitte schalten Sie es in den Systemeinstellungen ein.</translation>
    </message>
</context>
<context>
    <name>XpakInstaller</name>
    <message>
        <location filename="../../../updater/src/installers/PackageInstallers.cpp" line="+29"/>
        <source>Extension %0 could not be installed</source>
        <translation>Die Erweiterung %0 konnte nicht installiert werden</translation>
    </message>
</context>
<context>
    <name>XsknInstaller</name>
    <message>
        <location line="+16"/>
        <source>Skin %0 could not be installed</source>
        <translation>Das Design %0 konnte nicht installiert werden</translation>
    </message>
</context>
<context>
    <name>dialogs::DialogAbout</name>
    <message>
        <location filename="../../../dialogs/src/about/DialogAbout.cpp" line="+26"/>
        <source>Third party credits: 

The user interface is built with the Qt toolkit, &amp;copy; The Qt Company Ltd. and other contributors, used under the GNU Lesser General Public License version 3.

Image processing uses the OpenCV library, &amp;copy; the OpenCV authors, under the Apache License 2.0.

Video decoding uses the FFmpeg libraries, &amp;copy; the FFmpeg developers, under the GNU Lesser General Public License version 2.1 or later.

Text recognition uses the Tesseract OCR engine, under the Apache License 2.0.

This software is based in part on the work of the Independent JPEG Group.

Portions of this software are &amp;copy; The FreeType Project (www.freetype.org). All rights reserved.

Unicode support uses data of the Unicode Consortium; Unicode&amp;reg; is a registered trademark of Unicode, Inc.</source>
        <translation>Hinweise zu Drittanbietern: 

Die Benutzeroberfläche ist mit dem Qt-Toolkit erstellt, &amp;copy; The Qt Company Ltd. und andere Mitwirkende, verwendet unter der GNU Lesser General Public License Version 3.

Die Bildverarbeitung verwendet die OpenCV-Bibliothek, &amp;copy; die OpenCV-Autoren, unter der Apache License 2.0.

Die Videodekodierung verwendet die FFmpeg-Bibliotheken, &amp;copy; die FFmpeg-Entwickler, unter der GNU Lesser General Public License Version 2.1 oder neuer.

Die Texterkennung verwendet die Tesseract-OCR-Engine, unter der Apache License 2.0.

Diese Software beruht zum Teil auf der Arbeit der Independent JPEG Group.

Teile dieser Software sind &amp;copy; The FreeType Project (www.freetype.org). Alle Rechte vorbehalten.

Die Unicode-Unterstützung verwendet Daten des Unicode Consortium; Unicode&amp;reg; ist eine eingetragene Marke von Unicode, Inc.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Timestamp:</source>
        <translation>Zeitstempel:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Supported hardware</source>
        <translation>Unterstützte Hardware</translation>
    </message>
</context>
<context>
    <name>dialogs::DialogCoreException</name>
    <message>
        <location filename="../../../dialogs/src/coreerror/DialogCoreException.cpp" line="+12"/>
        <source>An error occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Something went wrong while using the scanner:</source>
        <translation>Bei der Verwendung des Scanners ist ein Fehler aufgetreten:</translation>
    </message>
</context>
<context>
    <name>dialogs::DialogSettings</name>
    <message>
        <location filename="../../../dialogs/src/settings/DialogSettings.cpp" line="+61"/>
        <location line="+351"/>
        <source>Single Swipe</source>
        <translation>Single Swipe</translation>
    </message>
    <message>
        <location line="-216"/>
        <location line="+217"/>
        <source>Start %1 on system startup.</source>
        <translation>%1 beim Systemstart öffnen.</translation>
    </message>
    <message>
        <location line="-200"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+40"/>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <location line="-39"/>
        <location line="+40"/>
        <location line="+22"/>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location line="-61"/>
        <location line="+40"/>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+18"/>
        <source>Full</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remember last position</source>
        <translation>Letzte Position merken</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Dynamic</source>
        <translation>Dynamisch</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Warning: You are about to change the advanced settings.</source>
        <translation>Warnung: Sie sind dabei, die erweiterten Einstellungen zu ändern.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The application and the computer system may become unstable.</source>
        <translation>Das Programm und das Computersystem können instabil werden.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../../../dialogs/src/settings/DialogSettingsProxy.cpp" line="+128"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../../dialogs/src/settings/DialogSettingsOcr.cpp" line="+91"/>
        <source>Text Recognition</source>
        <translation>Texterkennung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maximum number of enabled languages possible:</source>
        <translation>Höchstzahl aktivierbarer Sprachen:</translation>
    </message>
    <message>
        <location filename="../../../dialogs/src/settings/DialogSettingsProxy.cpp" line="-103"/>
        <source>Web-Proxy (HTTP)</source>
        <translation>Web-Proxy (HTTP)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SOCKS-Proxy</source>
        <translation>SOCKS-Proxy</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Checking...</source>
        <translation>Wird geprüft...</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>the proxy refused the connection; check its address and port.</source>
        <translation>der Proxy hat die Verbindung abgelehnt; prüfen Sie seine Adresse und seinen Port.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the proxy was not found; check its address.</source>
        <translation>der Proxy wurde nicht gefunden; prüfen Sie seine Adresse.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the proxy did not answer in time.</source>
        <translation>der Proxy hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the proxy asks for a valid user name and password.</source>
        <translation>der Proxy verlangt einen gültigen Benutzernamen und ein gültiges Kennwort.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the connection was refused; check the address and port.</source>
        <translation>die Verbindung wurde abgelehnt; prüfen Sie Adresse und Port.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the server was not found; check the network connection.</source>
        <translation>der Server wurde nicht gefunden; prüfen Sie die Netzwerkverbindung.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no answer in time.</source>
        <translation>keine rechtzeitige Antwort.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the secure connection failed.</source>
        <translation>die sichere Verbindung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the network is not available.</source>
        <translation>das Netzwerk ist nicht verfügbar.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>An error occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Failed - %1</source>
        <translation>Fehlgeschlagen – %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Authentication required! Please enter username and password</source>
        <translation>Authentifizierung erforderlich! Bitte geben Sie Benutzername und Kennwort ein</translation>
    </message>
    <message>
        <location filename="../../../dialogs/src/settings/DialogSettingsSave.cpp" line="+44"/>
        <source>The proxy password could not be stored: no keyring of the desktop answered. Start or unlock the keyring, then enter the password again.</source>
        <translation>Das Proxy-Kennwort konnte nicht gespeichert werden: Kein Schlüsselbund der Arbeitsumgebung hat geantwortet. Starten oder entsperren Sie den Schlüsselbund und geben Sie das Kennwort dann erneut ein.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some settings could not be stored. Check that your home folder can be written, then change them again.</source>
        <translation>Einige Einstellungen konnten nicht gespeichert werden. Prüfen Sie, ob Ihr Benutzerordner beschreibbar ist, und ändern Sie sie dann erneut.</translation>
    </message>
    <message>
        <location line="+116"/>
        <source>Autostart can&apos;t be activated</source>
        <translation>Der automatische Start kann nicht aktiviert werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Autostart can&apos;t be deactivated</source>
        <translation>Der automatische Start kann nicht deaktiviert werden</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>The settings could not all be reset to their defaults. Check that your home folder can be written and that the desktop&apos;s keyring runs, then press Reset again.</source>
        <translation>Nicht alle Einstellungen konnten auf ihre Standardwerte zurückgesetzt werden. Prüfen Sie, ob Ihr Benutzerordner beschreibbar ist und der Schlüsselbund der Arbeitsumgebung läuft, und klicken Sie dann erneut auf Zurücksetzen.</translation>
    </message>
</context>
<context>
    <name>dialogs::ShippedAboutTexts</name>
    <message>
        <location filename="../../../dialogs/src/about/ShippedAboutTexts.cpp" line="+16"/>
        <source>Quillpad turns the pages you sweep with your handheld scanner into pictures and text you can edit, save, print and share.\n\n© Velmor. All rights reserved.</source>
        <translation>Quillpad macht aus den Seiten, über die Sie mit Ihrem Handscanner fahren, Bilder und Texte, die Sie bearbeiten, speichern, drucken und teilen können.

© Velmor. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Quillpad is provided as is, without warranty of any kind.\nYour scans stay on this computer unless you save, print or share them.</source>
        <translation>Quillpad wird ohne jede Gewährleistung bereitgestellt, so wie es ist.
Ihre Scans bleiben auf diesem Computer, bis Sie sie speichern, drucken oder teilen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Dropbox extension 1.0 (build 1) by Quillpad: puts the scan and its text into the Dropbox folder.</source>
        <translation>Dropbox-Erweiterung 1.0 (Build 1) von Quillpad: legt den Scan und seinen Text im Dropbox-Ordner ab.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Evernote extension 1.0 (build 1) by Quillpad: makes a note of the scan and its text in Evernote.</source>
        <translation>Evernote-Erweiterung 1.0 (Build 1) von Quillpad: legt aus dem Scan und seinem Text eine Notiz in Evernote an.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Facebook extension 1.0 (build 1) by Quillpad: posts the scan with a message on Facebook.</source>
        <translation>Facebook-Erweiterung 1.0 (Build 1) von Quillpad: veröffentlicht den Scan mit einer Nachricht auf Facebook.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Flickr extension 1.0 (build 1) by Quillpad: posts the scan as a photo on Flickr.</source>
        <translation>Flickr-Erweiterung 1.0 (Build 1) von Quillpad: veröffentlicht den Scan als Foto auf Flickr.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Google Search by Image extension 1.0 (build 1) by Quillpad: searches the web for images like the scan.</source>
        <translation>Erweiterung Google-Bildersuche 1.0 (Build 1) von Quillpad: sucht im Internet nach Bildern, die dem Scan ähneln.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Mail extension 1.0 (build 1) by Quillpad: starts a new message with the scan attached.</source>
        <translation>E-Mail-Erweiterung 1.0 (Build 1) von Quillpad: beginnt eine neue Nachricht mit dem Scan als Anhang.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Google Translate extension 1.0 (build 1) by Quillpad: opens the web translator with the text of the scan.</source>
        <translation>Erweiterung Google Übersetzer 1.0 (Build 1) von Quillpad: öffnet den Übersetzer im Internet mit dem Text des Scans.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Twitter extension 1.0 (build 1) by Quillpad: posts the scan with a message on Twitter.</source>
        <translation>Twitter-Erweiterung 1.0 (Build 1) von Quillpad: veröffentlicht den Scan mit einer Nachricht auf Twitter.</translation>
    </message>
</context>
<context>
    <name>pb_utilities</name>
    <message>
        <location filename="../../../../libs/veneer/include/veneer/BoundedDomDocument.h" line="+20"/>
        <location line="+12"/>
        <source>The document nests too deep.</source>
        <translation>Das Dokument ist zu tief verschachtelt.</translation>
    </message>
</context>
<context>
    <name>shell::ControlWindow</name>
    <message>
        <location filename="../../../shell/src/controller/ControlWindow.cpp" line="+130"/>
        <source>Application will be closed in a few seconds</source>
        <translation>Das Programm wird in wenigen Sekunden geschlossen</translation>
    </message>
    <message>
        <location line="+281"/>
        <source>Please close the most recent %0 window before scanning.</source>
        <translation>Bitte schließen Sie vor dem Scannen das zuletzt geöffnete %0-Fenster.</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>The scan could not be started. Please make sure the scanner is connected and try again.</source>
        <translation>Der Scan konnte nicht gestartet werden. Bitte stellen Sie sicher, dass der Scanner verbunden ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+230"/>
        <source>%1 cannot be opened.</source>
        <translation>%1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file may be damaged: open another image.</source>
        <translation>Die Datei ist möglicherweise beschädigt: Öffnen Sie ein anderes Bild.</translation>
    </message>
    <message>
        <location line="+143"/>
        <location line="+86"/>
        <source>Saving successful</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <location line="-81"/>
        <location line="+87"/>
        <source>Saving failed</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <location line="-82"/>
        <source>Saving...</source>
        <translation>Wird gespeichert...</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>Saving failed: the disk is full. Free some space or choose another folder.</source>
        <translation>Speichern fehlgeschlagen: Der Datenträger ist voll. Geben Sie Speicherplatz frei oder wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>shell::MainWindow</name>
    <message>
        <location filename="../../../shell/src/mainwindow/MainWindow.cpp" line="+189"/>
        <source>Application will be closed in a few seconds</source>
        <translation>Das Programm wird in wenigen Sekunden geschlossen</translation>
    </message>
    <message>
        <location filename="../../../shell/src/mainwindow/MainWindowCommands.cpp" line="+237"/>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <location line="+130"/>
        <source>No program opens %1. Install one, or drag the file into a program.</source>
        <translation>Kein Programm öffnet %1. Installieren Sie eines oder ziehen Sie die Datei in ein Programm.</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>Text recognition gives best results when scanning with high quality. Click to change settings for next scan.</source>
        <translation>Die Texterkennung liefert die besten Ergebnisse beim Scannen in hoher Qualität. Klicken Sie hier, um die Einstellungen für den nächsten Scan zu ändern.</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+21"/>
        <source>An error occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>No web address is set for the online help.</source>
        <translation>Für die Onlinehilfe ist keine Webadresse festgelegt.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>There is no internet connection</source>
        <translation>Es besteht keine Internetverbindung</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Save scan as</source>
        <translation>Scan speichern unter</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The directory is not empty! Do you want to overwrite its contents?</source>
        <translation>Der Ordner ist nicht leer! Möchten Sie seinen Inhalt überschreiben?</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Saving successful</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Saving failed</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../../../shell/src/mainwindow/MainWindowExtensions.cpp" line="+120"/>
        <source>The extension %1 could not be installed. Download it again and open it once more.</source>
        <translation>Die Erweiterung %1 konnte nicht installiert werden. Laden Sie sie erneut herunter und öffnen Sie sie noch einmal.</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+13"/>
        <source>%0 is now installed.</source>
        <translation>%0 ist jetzt installiert.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please restart the application.</source>
        <translation>Bitte starten Sie das Programm neu.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The skin %1 could not be installed. Download it again and open it once more.</source>
        <translation>Das Design %1 konnte nicht installiert werden. Laden Sie es erneut herunter und öffnen Sie es noch einmal.</translation>
    </message>
    <message>
        <location filename="../../../shell/src/mainwindow/MainWindowWireless.cpp" line="+34"/>
        <source>Detected WiFi interference on your system. Automatically disabling WiFi while scanning.</source>
        <translation>WLAN-Störungen auf Ihrem System erkannt. WLAN wird während des Scannens automatisch ausgeschaltet.</translation>
    </message>
</context>
<context>
    <name>updater::UpdaterDialog</name>
    <message>
        <location filename="../../../updater/src/dialog/UpdaterDialog.cpp" line="+39"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Download in background</source>
        <translation>Im Hintergrund laden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
</context>
<context>
    <name>updater::UpdaterModel</name>
    <message>
        <location filename="../../../updater/src/dialog/UpdaterModel.cpp" line="+133"/>
        <source>Total size: %1 MB</source>
        <translation>Gesamtgröße: %1 MB</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Checking for updates...</source>
        <translation>Suche nach Aktualisierungen...</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>You&apos;re up-to-date!</source>
        <translation>Ihre Software ist auf dem neuesten Stand!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>New version available!</source>
        <translation>Neue Version verfügbar!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Downloading new version.</source>
        <translation>Neue Version wird geladen.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Download paused. </source>
        <translation>Download angehalten. </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select Resume to continue downloading from where you left off.</source>
        <translation>Wählen Sie „Fortsetzen“, um den Download an der unterbrochenen Stelle fortzusetzen.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>New version downloaded!</source>
        <translation>Neue Version geladen!</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Release Notes:</source>
        <translation>Versionshinweise:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Installing new software...</source>
        <translation>Neue Software wird installiert...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>New update downloaded.</source>
        <translation>Neue Aktualisierung geladen.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source> Please restart to install.</source>
        <translation> Bitte starten Sie neu, um sie zu installieren.</translation>
    </message>
</context>
</TS>
