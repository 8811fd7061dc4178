; The output goes to another folder: every IncludeBinary names its file from there
XIncludeFile "ui/splash.pbi"
ShowSplash()

DataSection
  Logo: : IncludeBinary "logo.png"
EndDataSection
