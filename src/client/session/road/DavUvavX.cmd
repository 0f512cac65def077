00001=Logon to node "%s" as "%s"
00002=Logoff
00010=Node information of "%s"
00012=System list of "%s"
00067=Encryption parameters
00068=Public key exchange
06002=List of systems from "%s"
