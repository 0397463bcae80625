<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ShareTwitter</name>
    <message>
        <location filename="../include/twitter/ShareTwitter.h" line="+27"/>
        <location filename="../src/ShareTwitter.cpp" line="+47"/>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <location filename="../src/ShareTwitter.cpp" line="+3"/>
        <source>Login to Twitter</source>
        <translation>Bei Twitter anmelden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Login to Twitter to connect it to %0. After you login, you can post scans directly on Twitter.</source>
        <translation>Melden Sie sich bei Twitter an, um es mit %0 zu verbinden. Danach können Sie Scans direkt auf Twitter veröffentlichen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Post to Twitter</source>
        <translation>Auf Twitter veröffentlichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add the message you would like to post with the image.</source>
        <translation>Geben Sie die Nachricht ein, die Sie mit dem Bild veröffentlichen möchten.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>View posted image on Twitter.</source>
        <translation>Veröffentlichtes Bild auf Twitter ansehen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Your image was successfully uploaded to Twitter.</source>
        <translation>Ihr Bild wurde erfolgreich auf Twitter hochgeladen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show post on Twitter</source>
        <translation>Beitrag ansehen</translation>
    </message>
    <message>
        <location line="+153"/>
        <source>Twitter did not answer the login.</source>
        <translation>Twitter hat auf die Anmeldung nicht geantwortet.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Twitter did not give a request token.</source>
        <translation>Twitter hat kein Anfrage-Token ausgegeben.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Twitter did not give an access token.</source>
        <translation>Twitter hat kein Zugriffs-Token ausgegeben.</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+177"/>
        <source>Cannot upload the image to Twitter!</source>
        <translation>Das Bild kann nicht auf Twitter hochgeladen werden!</translation>
    </message>
    <message>
        <location line="-138"/>
        <source>The login page led away from Twitter.</source>
        <translation>Die Anmeldeseite hat von Twitter weggeführt.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The login to Twitter was refused.</source>
        <translation>Die Anmeldung bei Twitter wurde abgelehnt.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Cannot log in to Twitter!</source>
        <translation>Anmeldung bei Twitter nicht möglich!</translation>
    </message>
    <message>
        <location line="+96"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
</TS>
