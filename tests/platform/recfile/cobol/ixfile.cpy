      *> The indexed test file: 30-byte records, prime key 0/4, alternate
      *> key 1 joined from 10/3, 4/2 and 0/4, alternate key 2 at 20/2 with
      *> duplicates. Its name comes from the environment variable IXFILE.
           SELECT IX ASSIGN TO DYNAMIC WS-NAME
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS IX-PRIME
               ALTERNATE RECORD KEY IS IX-ALT1 = IX-C IX-B IX-PRIME
               ALTERNATE RECORD KEY IS IX-D WITH DUPLICATES
               FILE STATUS IS WS-ST.
