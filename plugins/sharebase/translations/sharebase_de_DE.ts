<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Overlay</name>
    <message>
        <location filename="../src/Overlay.cpp" line="+7"/>
        <source>Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
</context>
<context>
    <name>ShareBase</name>
    <message>
        <location filename="../src/ShareBase.ui" line="+52"/>
        <source>shareLogo</source>
        <translation>shareLogo</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>TITLE</source>
        <translation>TITLE</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>shareTitle</source>
        <translation>shareTitle</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>DESCRIPTION</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>shareDesc</source>
        <translation>shareDesc</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>STEP1</source>
        <translation>STEP1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>STEP2</source>
        <translation>STEP2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>STEP3</source>
        <translation>STEP3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>STEP4</source>
        <translation>STEP4</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Keep me logged in.</source>
        <translation>Angemeldet bleiben.</translation>
    </message>
    <message>
        <location line="+72"/>
        <location line="+199"/>
        <source>shareImage</source>
        <translation>shareImage</translation>
    </message>
    <message>
        <location line="-190"/>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Message:</source>
        <translation>Nachricht:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>WORDCOUNTER</source>
        <translation>WORDCOUNTER</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Account:</source>
        <translation>Konto:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>ACCOUNTNAME</source>
        <translation>ACCOUNTNAME</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Post</source>
        <translation>Senden</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>LINK</source>
        <translation>LINK</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../src/NoInternetAlert.cpp" line="+13"/>
        <source>The url %1 is not accessible.</source>
        <translation>Die Adresse %1 ist nicht erreichbar.</translation>
    </message>
    <message>
        <location filename="../src/ShareBase.cpp" line="+85"/>
        <source>1. Login</source>
        <translation>1. Anmelden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2. Connect</source>
        <translation>2. Verbinden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>3. Post</source>
        <translation>3. Senden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>4. View</source>
        <translation>4. Ansehen</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Receiving image to post...</source>
        <translation>Bild zum Veröffentlichen wird empfangen...</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+296"/>
        <source>There is no image to post.</source>
        <translation>Es gibt kein Bild zum Veröffentlichen.</translation>
    </message>
    <message>
        <location line="-170"/>
        <source>Uploading image...</source>
        <translation>Bild wird hochgeladen...</translation>
    </message>
    <message>
        <location line="+111"/>
        <source>Loading page...</source>
        <translation>Seite wird geladen...</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>image too large</source>
        <translation>Bild zu groß</translation>
    </message>
</context>
<context>
    <name>ShareRequests</name>
    <message>
        <location filename="../src/ShareRequests.cpp" line="+103"/>
        <source>The service answered with an error (HTTP %1).</source>
        <translation>Der Dienst hat mit einem Fehler geantwortet (HTTP %1).</translation>
    </message>
</context>
<context>
    <name>ShareSettings</name>
    <message>
        <location filename="../src/ShareSettings.ui" line="+8"/>
        <source>ShareSettings</source>
        <translation>ShareSettings</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Keep me logged in.</source>
        <translation>Angemeldet bleiben.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Settings were deleted!</source>
        <translation>Die Einstellungen wurden gelöscht!</translation>
    </message>
    <message>
        <location filename="../src/ShareSettings.cpp" line="+61"/>
        <source>Sign out from %1</source>
        <translation>Von %1 abmelden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
</TS>
