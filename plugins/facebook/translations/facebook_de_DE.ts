<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ShareFacebook</name>
    <message>
        <location filename="../src/ShareFacebook.cpp" line="+48"/>
        <location line="+35"/>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <location line="-26"/>
        <source>Login to Facebook to connect it to %0. After you connect, you can post scans directly on Facebook.</source>
        <translation>Melden Sie sich bei Facebook an, um es mit %0 zu verbinden. Danach können Sie Scans direkt auf Facebook veröffentlichen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Login to Facebook</source>
        <translation>Bei Facebook anmelden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connect to Facebook</source>
        <translation>Mit Facebook verbinden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Post to Facebook</source>
        <translation>Auf Facebook veröffentlichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add the message you would like to post with the image.</source>
        <translation>Geben Sie die Nachricht ein, die Sie mit dem Bild veröffentlichen möchten.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>View posted image on Facebook.</source>
        <translation>Veröffentlichtes Bild auf Facebook ansehen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Your image was successfully uploaded to Facebook.</source>
        <translation>Ihr Bild wurde erfolgreich auf Facebook hochgeladen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show post on Facebook</source>
        <translation>Beitrag ansehen</translation>
    </message>
    <message>
        <location line="+88"/>
        <source>The login page wanted to open a page of %1, which is not a login page of Facebook.</source>
        <translation>Die Anmeldeseite wollte eine Seite von %1 öffnen, die keine Anmeldeseite von Facebook ist.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Facebook did not tell the name of the account. Please try again later.</source>
        <translation>Facebook hat den Namen des Kontos nicht mitgeteilt. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Uploading image...</source>
        <translation>Bild wird hochgeladen...</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>An error occurred while transfering the image to the extension.</source>
        <translation>Beim Übergeben des Bildes an die Erweiterung ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
</TS>
