      *> The benchmark's indexed file: 200-byte records, a prime key, a
      *> unique alternate key and two alternate keys with duplicates (300
      *> and 30 records a value). Name from WS-NAME.
           SELECT RB ASSIGN TO DYNAMIC WS-NAME
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS RB-PRIME
               ALTERNATE RECORD KEY IS RB-UNIQ
               ALTERNATE RECORD KEY IS RB-GROUP WITH DUPLICATES
               ALTERNATE RECORD KEY IS RB-KIND WITH DUPLICATES
               FILE STATUS IS WS-ST.
